/*
 * Builds a row of four tool buttons around a position label and drives the view's current index
 * with them. Clicks go through moveTo, which ignores rows outside the model. Each change to the
 * model's rows or to the current index calls refresh, which rewrites the label and enables the
 * buttons.
 */
#include "desk/media/MediaNavigator.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QToolButton>

namespace desk::media {

namespace {

// Arrow buttons show a Qt arrow; the first and last buttons pass NoArrow and show their text
// instead.
QToolButton *navigatorButton(QWidget *parent, const QString &objectName, Qt::ArrowType arrow,
                             const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    if (arrow != Qt::NoArrow)
        button->setArrowType(arrow);
    else
        button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // NoFocus keeps a click from taking keyboard focus away from the grid.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

MediaNavigator::MediaNavigator(QAbstractItemView *view, QWidget *parent)
    : QWidget(parent), m_view(view)
{
    m_first = navigatorButton(this, QStringLiteral("ButtonPrimo"), Qt::NoArrow,
                              QStringLiteral("|◀"), QStringLiteral("Primo"));
    m_previous = navigatorButton(this, QStringLiteral("ButtonPrecedente"), Qt::LeftArrow, {},
                                 QStringLiteral("Precedente"));
    m_next = navigatorButton(this, QStringLiteral("ButtonSuccessivo"), Qt::RightArrow, {},
                             QStringLiteral("Successivo"));
    m_last = navigatorButton(this, QStringLiteral("ButtonUltimo"), Qt::NoArrow,
                             QStringLiteral("▶|"), QStringLiteral("Ultimo"));
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("LabelPosizione"));
    m_position->setAlignment(Qt::AlignCenter);
    m_position->setMinimumWidth(60);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_first);
    layout->addWidget(m_previous);
    layout->addWidget(m_position);
    layout->addWidget(m_next);
    layout->addWidget(m_last);

    connect(m_first, &QToolButton::clicked, this, [this] { moveTo(0); });
    // From row 0 this asks for row -1, which moveTo ignores; refresh also disables the button
    // there.
    connect(m_previous, &QToolButton::clicked, this, [this] { moveTo(currentRow() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { moveTo(currentRow() + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { moveTo(rowCount() - 1); });

    QAbstractItemModel *model = m_view->model();
    // Insertions and removals change the count, so the label must be redrawn even when the current
    // row keeps its number.
    connect(model, &QAbstractItemModel::modelReset, this, &MediaNavigator::refresh);
    connect(model, &QAbstractItemModel::rowsInserted, this, &MediaNavigator::refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &MediaNavigator::refresh);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MediaNavigator::refresh);
    // Sets the label and the buttons for the state the view already has.
    refresh();
}

int MediaNavigator::currentRow() const
{
    return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
}

int MediaNavigator::rowCount() const
{
    return m_view->model()->rowCount();
}

void MediaNavigator::moveTo(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const QModelIndex index = m_view->model()->index(row, 0);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

void MediaNavigator::refresh()
{
    // Example: with current row 2 of 5 the label shows "3 / 5" and all four buttons are on; row 4
    // disables next and last; with no current row it shows "- / 5" with all four disabled.
    const int row = currentRow();
    const int count = rowCount();
    m_position->setText(row >= 0 ? QStringLiteral("%1 / %2").arg(row + 1).arg(count)
                                 : QStringLiteral("- / %1").arg(count));
    m_first->setEnabled(row > 0);
    m_previous->setEnabled(row > 0);
    m_next->setEnabled(row >= 0 && row < count - 1);
    m_last->setEnabled(row >= 0 && row < count - 1);
}

} // namespace desk::media
