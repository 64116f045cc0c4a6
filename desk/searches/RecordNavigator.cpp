/*
 * Builds the navigator's buttons and number boxes and keeps them in step with a view: model
 * resets, layout changes, row inserts and removals and current-cell changes all call refresh,
 * which rewrites both numbers and the buttons' enabled states. The move slots turn the 1-based
 * record number into a 0-based row for moveTo, which ignores rows out of range.
 */
#include "desk/searches/RecordNavigator.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace desk::searches {

namespace {

// A fixed-size move button; NoFocus lets a click leave keyboard focus where it was.
QToolButton *moveButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(24, 22);
    return button;
}

constexpr int kNumberBoxWidth = 52;

// A sunken, white-filled box for one number; refresh widens it further when its text needs more
// room.
QLabel *numberBox(QWidget *parent, const char *name, const QString &hint)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(hint);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(kNumberBoxWidth);
    label->setFixedHeight(22);
    label->setAutoFillBackground(true);
    QPalette look = label->palette();
    look.setColor(QPalette::Window, Qt::white);
    label->setPalette(look);
    return label;
}

} // namespace

RecordNavigator::RecordNavigator(QAbstractItemView *view, QWidget *parent)
    : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("Navigator"));
    m_first = moveButton(this, "NavigatorFirst", QStringLiteral("|◀"), QStringLiteral("Primo"));
    m_prior = moveButton(this, "NavigatorPrior", QStringLiteral("◀"), QStringLiteral("Precedente"));
    m_number = numberBox(this, "NavigatorRecord", QStringLiteral("Record corrente"));
    m_count = numberBox(this, "NavigatorCount", QStringLiteral("Numero di record"));
    m_next = moveButton(this, "NavigatorNext", QStringLiteral("▶"), QStringLiteral("Successivo"));
    m_last = moveButton(this, "NavigatorLast", QStringLiteral("▶|"), QStringLiteral("Ultimo"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (QWidget *w : {static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_prior),
                       static_cast<QWidget *>(m_number), static_cast<QWidget *>(m_count),
                       static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_last)})
        layout->addWidget(w);

    connect(m_first, &QToolButton::clicked, this, &RecordNavigator::first);
    connect(m_prior, &QToolButton::clicked, this, &RecordNavigator::prior);
    connect(m_next, &QToolButton::clicked, this, &RecordNavigator::next);
    connect(m_last, &QToolButton::clicked, this, &RecordNavigator::last);

    // The model and selection model are taken once here, so a model set on the view later is not
    // followed.
    QAbstractItemModel *model = view->model();
    connect(model, &QAbstractItemModel::modelReset, this, &RecordNavigator::refresh);
    connect(model, &QAbstractItemModel::layoutChanged, this, &RecordNavigator::refresh);
    connect(model, &QAbstractItemModel::rowsInserted, this, &RecordNavigator::refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RecordNavigator::refresh);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &RecordNavigator::refresh);
    refresh();
}

int RecordNavigator::recordNumber() const
{
    if (!m_view)
        return 0;
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int RecordNavigator::recordCount() const
{
    return m_view && m_view->model() ? m_view->model()->rowCount() : 0;
}

void RecordNavigator::first()
{
    moveTo(0);
}

void RecordNavigator::prior()
{
    // At record 3 (row 2) this asks for row 1; with no current record it asks for row -2, which
    // moveTo ignores.
    moveTo(recordNumber() - 2);
}

void RecordNavigator::next()
{
    // The 1-based number is already the next row: record 3 moves to row 3, and no current record
    // moves to row 0.
    moveTo(recordNumber());
}

void RecordNavigator::last()
{
    // An empty model asks for row -1, which moveTo ignores.
    moveTo(recordCount() - 1);
}

void RecordNavigator::moveTo(int row)
{
    if (!m_view || row < 0 || row >= recordCount())
        return;
    const QModelIndex current = m_view->currentIndex();
    // The current column is kept, or column 0 when no cell is current.
    const QModelIndex target =
        m_view->model()->index(row, current.isValid() ? current.column() : 0);
    m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    // A view does not scroll to a cell of a hidden column (the grids hide their key column).
    const auto *table = qobject_cast<const QTableView *>(m_view.data());
    // columnAt(0) is the column drawn at the left edge; it is -1 when nothing is shown or the view
    // is no table, and then the target itself is used.
    const int shown = table ? table->columnAt(0) : -1;
    m_view->scrollTo(shown >= 0 ? target.siblingAtColumn(shown) : target);
}

void RecordNavigator::refresh()
{
    const int number = recordNumber();
    const int count = recordCount();
    // With no current record the number box goes blank while the count still shows.
    m_number->setText(number > 0 ? QString::number(number) : QString());
    m_count->setText(QString::number(count));
    // A fixed minimum would let a crowded row squeeze the boxes below their numbers.
    for (QLabel *box : {m_number, m_count})
        box->setMinimumWidth(std::max(kNumberBoxWidth, box->sizeHint().width()));
    // At record 12 of 12 first and prior are on and next and last off; with no current record all
    // four are off.
    m_first->setEnabled(number > 1);
    m_prior->setEnabled(number > 1);
    m_next->setEnabled(number > 0 && number < count);
    m_last->setEnabled(number > 0 && number < count);
}

} // namespace desk::searches
