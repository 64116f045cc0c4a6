/*
 * Lists the clients that resemble typed data in a read-only grid and hands the one the user picks
 * to the form that asked. SimilarClientsModel holds the rows, and a case-insensitive, locale-aware
 * QSortFilterProxyModel stands between it and the view. findSimilarClients fills the model inside
 * a read-only transaction, applies the kept sort and makes the first row current. Conferma, a
 * double click, Return or Enter all reach confirm, which maps the current proxy row back to a
 * model row, passes that client to the receiver only while the receiving form still exists, and
 * closes. The sort lives in m_sortedField and m_sortMarker: header clicks change it, form storage
 * restores it, and applySort turns it into the proxy's order.
 */
#include "desk/clients/TFormMostraClientiSimili.h"

#include "desk/clients/SimilarClientFilter.h"
#include "desk/clients/SimilarClientReceiver.h"
#include "desk/clients/SimilarClientsModel.h"
#include "desk/common/ColumnChooserDialog.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "platform/db/Transaction.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace desk::clients {

namespace {

using desk::common::guarded;
using desk::common::SortMarker;

// Object name of the grid, and also the key under which form storage keeps the grid's sort and its
// columns.
const QString kGrid = QStringLiteral("DBGridClienti");
// Fixed height of every grid row; the column header is two pixels taller.
constexpr int kRowHeight = 17;

// The columns the form storage keeps: all but the hidden key.
QStringList storedColumns()
{
    QStringList fields = SimilarClientsModel::fieldNames();
    // The key's name is blanked rather than removed, so each name keeps the same index as its
    // model column.
    fields[SimilarClientsModel::IdColumn].clear();
    return fields;
}

// Owners' rows keep their colour while selected, in aqua instead of blue.
class OwnerRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option first. Only owners' rows then get a different
    // HighlightedText, the text colour used while a row is selected; other rows keep the
    // palette's.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(SimilarClientsModel::OwnerRole).toBool()) {
            option->palette.setColor(QPalette::HighlightedText,
                                     SimilarClientsModel::selectedOwnerColour());
        }
    }
};

// Starting width in pixels for each field. For example, "TELEFONO2" gives 140, "EMAIL" gives 160
// and "CAP" falls through to 64.
int designWidth(const QString &field)
{
    if (field == QLatin1String("DESCR"))
        return 300;
    if (field.startsWith(QLatin1String("TELEFONO")) || field == QLatin1String("FAX"))
        return 140;
    for (const char *wide : {"EMAIL", "INDIRIZZO", "CITTA", "PARTITA_IVA", "CODICE_FISCALE",
                             "REFERENTE", "SITO_WEB"}) {
        if (field == QLatin1String(wide))
            return 160;
    }
    return 64; // the grid's default column
}

} // namespace

TFormMostraClientiSimili::TFormMostraClientiSimili(QWidget *parent)
    : ChildForm(QStringLiteral("FormMostraClientiSimili"), Placement::SizeAndPosition, {}, parent)
{
    setWindowTitle(QStringLiteral("Clienti Simili"));
    // Enter and Escape are the form's own keys, whichever control has the focus.
    setClosesOnEscape(false);

    m_model = new SimilarClientsModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSortLocaleAware(true);
    // The proxy does not re-sort by itself when the model changes, so every reload must be
    // followed by applySort.
    m_proxy->setDynamicSortFilter(false);

    m_grid = new QTableView(this);
    m_grid->setObjectName(kGrid);
    m_grid->setModel(m_proxy);
    m_grid->setItemDelegate(new OwnerRowDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    QPalette gridPalette = m_grid->palette();
    // Alternate rows are painted in the palette's tooltip background colour.
    gridPalette.setColor(QPalette::AlternateBase, gridPalette.color(QPalette::ToolTipBase));
    m_grid->setPalette(gridPalette);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setFixedWidth(12);
    m_grid->horizontalHeader()->setFixedHeight(kRowHeight + 2);
    m_grid->horizontalHeader()->setSectionsMovable(true);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // The ID column stays hidden, because chooseColumns only ever offers columns from 1 onwards.
    m_grid->setColumnHidden(SimilarClientsModel::IdColumn, true);
    const QStringList &fields = SimilarClientsModel::fieldNames();
    for (int column = 0; column < fields.size(); ++column)
        m_grid->setColumnWidth(column, designWidth(fields.at(column)));
    // Header clicks feed the form's own sort state in titleClicked; the view's built-in sorting is
    // not enabled.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { desk::common::runGuarded([&] { titleClicked(column); }); });
    connect(m_grid, &QTableView::doubleClicked, this, guarded([this] { confirm(); }));
    // Conferma is enabled only while a row is current. Both a row change and a reset of the proxy
    // check this again.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { updateConfirm(); });
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] { updateConfirm(); });
    // The grid's top-left cell opens the column chooser.
    if (auto *corner = m_grid->findChild<QAbstractButton *>()) {
        // The corner button's existing connections are dropped, so a click on it only opens the
        // chooser instead of QTableView's select-all.
        corner->disconnect();
        connect(corner, &QAbstractButton::clicked, this, guarded([this] { chooseColumns(); }));
    }

    m_labelNota = new QLabel(
        QStringLiteral("Se il Cliente che si stava cercando è uno della lista sovrastante, "
                       "selezionarlo e premere il bottone \"Conferma\". Se il Cliente non è "
                       "nella lista, premere il bottone \"Annulla\" per tornare alla finestra "
                       "precedente e modificare i dati immessi."),
        this);
    m_labelNota->setObjectName(QStringLiteral("LabelNota"));
    m_labelNota->setWordWrap(true);

    m_buttonConferma = new QPushButton(QStringLiteral("Conferma"), this);
    m_buttonConferma->setObjectName(QStringLiteral("ButtonConferma"));
    m_buttonAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    m_buttonAnnulla->setObjectName(QStringLiteral("ButtonAnnulla"));
    connect(m_buttonConferma, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(m_buttonAnnulla, &QPushButton::clicked, this, [this] { close(); });

    // Return and keypad Enter both confirm. With WidgetWithChildrenShortcut they fire only while
    // the focus is inside this form.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, guarded([this] { confirm(); }));
    }
    // Escape closes the form the same way Annulla does, handing nothing over.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { close(); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_labelNota, 1);
    bottom->addWidget(m_buttonConferma, 0, Qt::AlignTop);
    bottom->addWidget(m_buttonAnnulla, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(760, 400);
    // Conferma starts disabled, because the grid is still empty.
    updateConfirm();
}

void TFormMostraClientiSimili::setReceiver(QObject *form, SimilarClientReceiver *receiver)
{
    // m_receiverForm is a QPointer and becomes null when that form is destroyed. confirm checks it
    // before it uses the raw receiver pointer.
    m_receiverForm = form;
    m_receiver = receiver;
}

void TFormMostraClientiSimili::findSimilarClients(const QString &name, const QString &phone,
                                                  const QString &email)
{
    // The transaction only reads and is committed as soon as the model has loaded, so the rows
    // outlive it.
    platform::db::Transaction transaction(desk::common::mainWindowServices().database(),
                                          platform::db::TransactionMode::ReadOnly);
    m_model->reload(transaction, SimilarClientFilter(name, phone, email));
    transaction.commit();
    // The proxy does not re-sort on its own, so the kept sort is applied again here; with no
    // marker the model's own order stays.
    applySort();
    if (m_proxy->rowCount() > 0)
        m_grid->setCurrentIndex(m_proxy->index(0, 1));
    updateConfirm();
}

void TFormMostraClientiSimili::updateConfirm()
{
    const bool current = m_grid->currentIndex().isValid();
    m_buttonConferma->setEnabled(current);
}

void TFormMostraClientiSimili::confirm()
{
    // Without a current row there is nothing to hand over (an empty list).
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    // Once the proxy is sorted its row numbers differ from the model's, so the index is mapped
    // back before the row is read.
    const SimilarClientsModel::Row &row = m_model->row(m_proxy->mapToSource(current).row());
    if (m_receiverForm && m_receiver) {
        // The receiver gets the client's name, first phone, email and ID.
        m_receiver->similarClientChosen(row.client.descr, row.client.telefono1, row.client.email,
                                        row.clientId);
    }
    // The form closes whether or not anyone received the choice.
    close();
}

void TFormMostraClientiSimili::titleClicked(int column)
{
    // value() gives an empty string for a column with no field name, and such clicks are ignored.
    const QString field = SimilarClientsModel::fieldNames().value(column);
    if (field.isEmpty())
        return;
    // Another column becomes the sorted one, ascending; the sorted one turns its direction
    // (a column kept without a marker stays so).
    if (field != m_sortedField) {
        m_sortedField = field;
        m_sortMarker = SortMarker::Up;
    } else if (m_sortMarker == SortMarker::Up) {
        m_sortMarker = SortMarker::Down;
    } else if (m_sortMarker == SortMarker::Down) {
        m_sortMarker = SortMarker::Up;
    }
    applySort();
}

void TFormMostraClientiSimili::applySort()
{
    QHeaderView *header = m_grid->horizontalHeader();
    // indexOf gives -1 for a field that is empty or unknown, and that shows the list unsorted.
    const int column = int(SimilarClientsModel::fieldNames().indexOf(m_sortedField));
    if (column < 0 || m_sortMarker == SortMarker::None) {
        // sort(-1) puts the proxy back in the model's own row order and hides the header's arrow.
        m_proxy->sort(-1);
        header->setSortIndicatorShown(false);
        return;
    }
    const Qt::SortOrder order =
        m_sortMarker == SortMarker::Up ? Qt::AscendingOrder : Qt::DescendingOrder;
    m_proxy->sort(column, order);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
}

void TFormMostraClientiSimili::chooseColumns()
{
    const QStringList &fields = SimilarClientsModel::fieldNames();
    QStringList titles;
    QList<bool> visible;
    // Every column but the hidden key.
    for (int column = 1; column < fields.size(); ++column) {
        titles << m_model->headerData(column, Qt::Horizontal).toString();
        visible << !m_grid->isColumnHidden(column);
    }
    common::ColumnChooserDialog dialog(titles, visible, this);
    // Cancelling the dialog leaves the visible columns as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<bool> chosen = dialog.visibleColumns();
    for (int i = 0; i < chosen.size(); ++i)
        m_grid->setColumnHidden(i + 1, !chosen.at(i));
}

void TFormMostraClientiSimili::saveProperties(desk::common::FormStorage &storage)
{
    storage.saveGridSort(kGrid, m_sortedField, m_sortMarker);
    // The header's layout is stored under the names from storedColumns, with the key blanked.
    storage.saveColumns(kGrid, *m_grid->horizontalHeader(), storedColumns());
}

void TFormMostraClientiSimili::restoreProperties(desk::common::FormStorage &storage)
{
    m_sortedField = storage.sortedField(kGrid);
    m_sortMarker = storage.sortMarker(kGrid);
    // A stored field that the model no longer has is dropped, so the grid is not sorted.
    if (!SimilarClientsModel::fieldNames().contains(m_sortedField)) {
        m_sortedField.clear();
        m_sortMarker = SortMarker::None;
    }
    storage.restoreColumns(kGrid, *m_grid->horizontalHeader(), storedColumns());
    // Runs after the columns are restored, so the sort indicator lands on the restored header.
    applySort();
}

} // namespace desk::clients
