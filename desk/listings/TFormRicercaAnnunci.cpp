/*
 * The listing search window: a memory-table search over the data module's listing table, with a
 * filter bar above a grid. Every filter change goes through ButtonFiltraClick, which turns the
 * bar's values into the table's filter and then refreshes the buttons. The menu and buttons act on
 * the current row. They open the listing editor, delete or duplicate a listing, preview photos,
 * print sheets, export the shown rows and drag a row as text. Notices of saved listings or clients
 * reload the bar's lists; a saved request closes the window. Deleting a listing first closes any
 * editor showing it, and then drops the listing from the memory table and closes the request table
 * so its match columns are recomputed.
 */
#include "desk/listings/TFormRicercaAnnunci.h"

#include "desk/listings/ListingDeletion.h"
#include "desk/listings/ListingDrag.h"
#include "desk/listings/ListingFilterBar.h"
#include "desk/listings/ListingFilterLists.h"
#include "desk/listings/ListingSearchFilter.h"
#include "desk/listings/TFormInsVarAnnunci.h"

#include "desk/searches/AutoFormOption.h"
#include "desk/searches/MemTableGrid.h"
#include "desk/searches/SearchGrid.h"

#include "desk/media/ListingMediaStore.h"
#include "desk/media/TFormAnteprimaFoto.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"
#include "desk/data/MemTable.h"
#include "desk/data/MemTableProxy.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QDrag>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <stdexcept>

namespace desk::listings {

using common::guarded;
using common::MessageIcon;
using Needs = searches::SearchWindow::Needs;
using common::prompter;
using common::Reply;
using searches::SearchGrid;

namespace {

// Two file-dialog entries separated by ";;": the parameter files and every file.
const QString kFileFilter = QStringLiteral("File Parametri (*.par);;Tutti i File (*.*)");

// The grid's columns, in order, with their widths (0: the default).
const QList<SearchGrid::Column> &gridColumns()
{
    // Built once, on the first call; the list order is the grid's column order.
    static const QList<SearchGrid::Column> columns = {{"CLIENTE", 110},
                                                      {"N_INCROCI", 0},
                                                      {"N_INVII", 44},
                                                      {"DATA_ULT_INVIO", 100},
                                                      {"TIPOLOGIA_IMMOBILE", 90},
                                                      {"TIPOLOGIA_ANNUNCIO", 90},
                                                      {"COMUNE", 110},
                                                      {"LOCALITA", 110},
                                                      {"RIFERIMENTO", 80},
                                                      {"PRIORITA", 70},
                                                      {"PREZZO", 100},
                                                      {"NOTE_PREZZO", 110},
                                                      {"SPESE_COND_MENSILI", 0},
                                                      {"MQ", 40},
                                                      {"NR_LOCALI", 40},
                                                      {"NR_SERVIZI", 40},
                                                      {"NR_CAMERE", 40},
                                                      {"FOTOSN", 40},
                                                      {"BOX_AUTO", 80},
                                                      {"MQ_BOX", 80},
                                                      {"BALCONE", 40},
                                                      {"TERRAZZO", 40},
                                                      {"CANTINA", 40},
                                                      {"GIARDINO", 80},
                                                      {"MQ_GIARDINO", 80},
                                                      {"ASCENSORE", 40},
                                                      {"CONDIZIONATORE", 40},
                                                      {"CONDIZIONI", 110},
                                                      {"DESCRIZIONE", 0},
                                                      {"NOTE", 0},
                                                      {"DATA_INSERIMENTO", 64},
                                                      {"DATA_ULT_MODIFICA", 64}};
    return columns;
}

// The hidden export grid's columns.
const QStringList &exportColumns()
{
    // Unlike the visible grid, this includes DESCR_ESPORTAZIONE and leaves out counts, flags and
    // notes.
    static const QStringList columns = {"CLIENTE",
                                        "TIPOLOGIA_IMMOBILE",
                                        "TIPOLOGIA_ANNUNCIO",
                                        "COMUNE",
                                        "LOCALITA",
                                        "RIFERIMENTO",
                                        "PREZZO",
                                        "NOTE_PREZZO",
                                        "MQ",
                                        "DESCR_ESPORTAZIONE",
                                        "DATA_INSERIMENTO",
                                        "DATA_ULT_MODIFICA"};
    return columns;
}

// Called from the constructor's base initializer, so the window cannot be built while the main
// window has no data module: the logic_error propagates out of the constructor.
desk::data::MemTable &listingTable()
{
    desk::data::TDataModuleQueryComposte *module = common::mainWindowServices().dataModule();
    if (!module)
        throw std::logic_error("the listing search needs the data module");
    return module->memTableAnnunci();
}

// The matches of a listing are requests; their view is named after the listing's reference.
searches::MemTableSearchWindow::Matches listingMatches()
{
    // The title prefix ends in a space so that the RIFERIMENTO value can follow it directly.
    return {common::SearchKind::Requests,
            QStringLiteral("Nessuna richiesta si incrocia con l'annuncio corrente"),
            QStringLiteral("Elenco Richieste incrociati su Annuncio "), "RIFERIMENTO"};
}

} // namespace

TFormRicercaAnnunci::TFormRicercaAnnunci(QWidget *parent)
    : MemTableSearchWindow(QStringLiteral("FormRicercaAnnunci"), Placement::StateSizeAndPosition,
                           QStringLiteral("Ricerca Annunci"), QStringLiteral("Annunci"),
                           listingTable(), listingMatches(), parent)
{
    // Created before buildGrid, because buildGrid hands m_filterBar to setUpWindow.
    m_filterBar = new ListingFilterBar(this);
    buildGrid();
    addButtons();
    connectMenu();
    setDefaultItems(m_menu.vaiAllAnnuncio, m_menu.nuovoAppuntamento);

    // Each bar signal reaches its handler through guarded, as do the menu's other entry points.
    connect(m_filterBar, &ListingFilterBar::filterRequested, this,
            guarded([this] { ButtonFiltraClick(); }));
    connect(m_filterBar, &ListingFilterBar::clearRequested, this,
            guarded([this] { MenuAnnullaParametriClick(); }));
    connect(m_filterBar, &ListingFilterBar::saveRequested, this,
            guarded([this] { askSaveParameters(); }));
    connect(m_filterBar, &ListingFilterBar::loadRequested, this,
            guarded([this] { askLoadParameters(); }));
    // Run last, once the menu items and buttons exist, so that their enabled state matches the
    // current row.
    updateButtons();
}

TFormRicercaAnnunci::~TFormRicercaAnnunci() = default;

void TFormRicercaAnnunci::buildGrid()
{
    SearchGrid *grid = createGrid(QStringLiteral("DBGridAnnunci"), gridColumns());
    setUpWindow(m_filterBar, grid, m_menu.menu, searches::AutoFormOption::kListingSearch);

    // Inactive listings in red, memo columns aside.
    const int inactive = table().columnIndex(QStringLiteral("ELIMINATO"));
    // One flag per table column, by column index; memo.value() yields false for an index past the
    // end.
    QList<bool> memo;
    for (const desk::data::MemTableColumn &column : table().columns())
        memo << (column.type == desk::data::MemTableColumn::Type::Memo);
    grid->setRowTextColour([inactive, memo](const QModelIndex &cell, bool) {
        if (memo.value(cell.column()) ||
            cell.siblingAtColumn(inactive).data(Qt::EditRole).toString() != QLatin1String("S"))
            return QColor();
        return QColor(Qt::red);
    });
    // Mouse presses and moves on the grid's viewport reach eventFilter below, which starts drags.
    grid->viewport()->installEventFilter(this);
}

void TFormRicercaAnnunci::addButtons()
{
    addButton("ButtonAnnuncio", QStringLiteral("Vai all'Annuncio"), [this] { openListing(); });
    // Marked Needs::Nothing, unlike the other button, since a new listing needs no current row.
    addButton("ButtonNuovoAnnuncio", QStringLiteral("Nuovo Annuncio"), Needs::Nothing,
              [this] { newListing(); });
    addMatchButtons();
}

void TFormRicercaAnnunci::connectMenu()
{
    const ListingSearchMenu &m = m_menu;
    onRowItems({m.mostraIncroci, m.vaiAlCliente, m.inviaEmail, m.mostraInvii, m.mostraAppuntamenti,
                m.nuovoAppuntamento});
    onItem(m.vaiAllAnnuncio, [this] { openListing(); });
    onItem(m.anteprimaFoto, [this] { previewPhotos(); });
    onItem(m.eliminaAnnuncio, [this] { deleteListing(); });
    onItem(m.duplicaAnnuncio, [this] { duplicateListing(); });
    onItem(m.nuovoAnnuncio, Needs::Nothing, [this] { newListing(); });
    onItem(m.nuovaRichiesta, [this] { newRequest(); });
    // Each sheet submenu needs a current row. Its kind, stored in the submenu action's data, is
    // captured for both items.
    for (const ListingSearchMenu::Sheet &sheet : m.sheets) {
        needRow({sheet.menu->menuAction()});
        const int kind = sheet.menu->menuAction()->data().toInt();
        onItem(sheet.current, Needs::Nothing, [this, kind] { printSheets(kind, Rows::Current); });
        onItem(sheet.allShown, Needs::Nothing, [this, kind] { printSheets(kind, Rows::AllShown); });
        QAction *allShown = sheet.allShown;
        // Rechecked at each opening, so "all shown" is enabled only while more than one row is
        // visible.
        connect(sheet.menu, &QMenu::aboutToShow, this,
                [this, allShown] { allShown->setEnabled(table().visibleCount() > 1); });
    }
    needRow({m.esportaHtml});
    onExportItems(m.exports);
}

// --- showing ---------------------------------------------------------------------------

void TFormRicercaAnnunci::loadAtFirstShowing()
{
    // The lists come first, so the bar is filled when the rows appear. The title click with the
    // default argument sorts the opened table before the first row is made current.
    loadFilterLists();
    table().open();
    DBGridAnnunciTitleClick();
    table().first();
}

// --- what other forms call -------------------------------------------------------------

void TFormRicercaAnnunci::loadFilterLists()
{
    const ListingFilterLists lists =
        ListingFilterLists::read(common::mainWindowServices().dataModule()->readers(),
                                 common::mainWindowServices().database().settings());
    m_filterBar->setTowns(lists.towns);
    m_filterBar->setPropertyTypes(lists.propertyTypes);
    m_filterBar->setReferences(lists.references);
    m_filterBar->setLocalities(lists.localities);
    m_filterBar->setClients(lists.clients);
}

void TFormRicercaAnnunci::refreshListingSearch()
{
    loadFilterLists();
    updateButtons();
}

void TFormRicercaAnnunci::ButtonFiltraClick()
{
    // The full list's table closed meanwhile (the SQL console closes both tables) is filled
    // again first, so that the bar has rows to narrow.
    if (isFullList() && !table().isOpen() && !table().isFilling()) {
        table().resetToFullList();
        table().open();
        DBGridAnnunciTitleClick();
    }
    // The filter is built afresh from the bar's whole state, not from a difference to the last
    // one.
    table().setFilter(ListingSearchFilter::build(m_filterBar->values()));
    updateButtons();
}

void TFormRicercaAnnunci::MenuAnnullaParametriClick()
{
    // Clearing and then filtering again shows every row of the current list.
    m_filterBar->clear();
    ButtonFiltraClick();
}

void TFormRicercaAnnunci::DBGridAnnunciTitleClick(int column)
{
    grid()->titleClick(column);
}

void TFormRicercaAnnunci::exportRows(platform::gridexport::ExportFormat format, bool quick)
{
    // The export grid shows the same rows with the export columns, and is never shown.
    SearchGrid hidden(QStringLiteral("DBGridEsportazione"));
    // Sharing the table's row model gives the hidden grid the same filtered and sorted rows as the
    // visible one. Every export column takes the default width.
    hidden.setModel(table().rows());
    QList<SearchGrid::Column> columns;
    for (const QString &field : exportColumns())
        columns.append({field, 0});
    hidden.setFields(searches::fieldNames(table()), columns);
    exportGrid(format, &hidden, quick);
}

bool TFormRicercaAnnunci::selectClient(int clientId)
{
    // True when the bar's client list holds that client.
    return m_filterBar->selectClient(clientId);
}

// If the client is missing from the bar's list (for example, one saved after the lists were read),
// the lists are reloaded and the client is chosen by ID and display text. The filter then runs
// either way.
void TFormRicercaAnnunci::showClient(int clientId)
{
    m_filterBar->clear();
    if (!selectClient(clientId)) {
        loadFilterLists();
        m_filterBar->chooseClient(clientId, clientText(clientId));
    }
    ButtonFiltraClick();
}

void TFormRicercaAnnunci::listingSaved(int)
{
    refreshListingSearch();
}

void TFormRicercaAnnunci::clientSaved(const common::ClientSaveNotice &)
{
    refreshListingSearch();
}

void TFormRicercaAnnunci::requestSaved(int)
{
    // A saved request closes this window rather than refreshing it.
    close();
}

// --- the current row -------------------------------------------------------------------

QString TFormRicercaAnnunci::currentDragText() const
{
    // An empty text when there is no current row; startDrag then does nothing.
    const int row = currentRow();
    return row < 0 ? QString() : ListingDrag::text(table(), row);
}

// --- commands --------------------------------------------------------------------------

void TFormRicercaAnnunci::openListing()
{
    // Runs only for a nonzero ID. The editor's answer is ignored: an editor kept with unsaved
    // changes simply stays as it was.
    if (const int id = currentId())
        common::openChildForm<TFormInsVarAnnunci>()->editListing(id);
}

void TFormRicercaAnnunci::newListing()
{
    common::openChildForm<TFormInsVarAnnunci>()->editListing(0);
}

void TFormRicercaAnnunci::handOverMatches(int row)
{
    // The row's match IDs go to the mailing window together with the listing ID.
    const int listingId = table().recordId(row);
    // The request search closes itself as the sending window opens, as at every change of a
    // listing.
    common::ListingSaveReceivers::notify(common::ListingSaveReceiver::Role::RequestSearch,
                                         listingId);
    common::windowCommands().handOverListingMailing(listingId, table().matchIds(row));
}

bool TFormRicercaAnnunci::closeEditorOf(int listingId)
{
    // Nothing to close when no editor is open, or when it holds a different listing under both its
    // loaded and its saved ID.
    TFormInsVarAnnunci *editor = common::findChildForm<TFormInsVarAnnunci>();
    if (!editor || (editor->listingId() != listingId && editor->savedListingId() != listingId))
        return true;
    // The editor asks about its unsaved changes; kept open, it would write to a listing that
    // is gone.
    if (editor->close())
        return true;
    // The user kept the editor open (close() returned false), so deletion stops.
    prompter().error(windowTitle(),
                     QStringLiteral("L'annuncio corrente è aperto nella finestra di modifica, "
                                    "rimasta aperta: l'annuncio non è stato eliminato."));
    return false;
}

void TFormRicercaAnnunci::deleteListing()
{
    // The order matters: confirm (default No), close the editor, delete in the database, and only
    // then drop the row from the memory table and reload the bar's lists.
    const int id = currentId();
    if (!id)
        return;
    if (!prompter().askYesNo(windowTitle(),
                             QStringLiteral("Conferma l'eliminazione dell'annuncio corrente?\r\r"
                                            "ATTENZIONE! L'eliminazione è IRREVERSIBILE!"),
                             Reply::No, MessageIcon::Warning))
        return;
    if (!closeEditorOf(id))
        return;
    ListingDeletion::run(common::mainWindowServices().database(), id);
    table().removeRecord(id);
    refreshListingSearch();
    // The requests' match columns hold the listing: recomputed at their next opening.
    common::ListingSaveReceivers::notify(common::ListingSaveReceiver::Role::RequestSearch, id);
    // Closing the request table forces it to be read again, with fresh match counts.
    common::mainWindowServices().dataModule()->memTableRichieste().close();
}

void TFormRicercaAnnunci::duplicateListing()
{
    const int id = currentId();
    if (!id)
        return;
    // The default answer here is Yes, unlike the deletion prompt.
    if (!prompter().askYesNo(
            windowTitle(),
            QStringLiteral(
                "Conferma la creazione di un nuovo annuncio duplicando l'annuncio corrente?"),
            Reply::Yes, MessageIcon::Warning))
        return;
    // duplicateListing needs the window freshly prepared by editListing(0), which returns false
    // when the user keeps unsaved changes.
    auto *editor = common::openChildForm<TFormInsVarAnnunci>();
    // An editor whose user keeps unsaved changes stays as it was.
    if (editor->editListing(0))
        editor->duplicateListing(id);
}

void TFormRicercaAnnunci::previewPhotos()
{
    const int id = currentId();
    if (!id)
        return;
    // A read-only transaction, committed as soon as the photo rows are read. The rows then move
    // into the preview together with the current row's reference.
    platform::db::Transaction transaction(common::mainWindowServices().database(),
                                          platform::db::TransactionMode::ReadOnly);
    std::vector<media::PhotoRow> photos = media::ListingMediaStore(transaction).photos(id);
    transaction.commit();
    common::openChildForm<media::TFormAnteprimaFoto>()->showListingPhotos(
        currentValue("RIFERIMENTO").toString(), std::move(photos));
}

void TFormRicercaAnnunci::newRequest()
{
    const int id = currentId();
    // Each of these row commands does nothing when there is no current listing (ID 0).
    if (id)
        common::windowCommands().newRequestFromListing(id);
}

void TFormRicercaAnnunci::showSends()
{
    const int id = currentId();
    if (id)
        common::windowCommands().showSendsOfListing(id);
}

void TFormRicercaAnnunci::showAppointments()
{
    const int id = currentId();
    if (id)
        common::windowCommands().listAppointmentsOfListing(id);
}

void TFormRicercaAnnunci::newAppointment()
{
    const int id = currentId();
    if (!id)
        return;
    // A match view links the request it shows the matches of, or none for a request not
    // saved yet; the full list leaves the agenda's request as it is.
    common::windowCommands().prepareAppointment(
        id, isFullList() ? std::nullopt : std::optional<int>(matchRequest()));
}

void TFormRicercaAnnunci::printSheets(int sheetKind, Rows rows)
{
    const int id = currentId();
    if (!id)
        return;
    // The printed title is the title of the submenu whose action data equals the kind; it stays
    // empty if none matches.
    QString itemText;
    for (const ListingSearchMenu::Sheet &sheet : m_menu.sheets) {
        if (sheet.menu->menuAction()->data().toInt() == sheetKind)
            itemText = sheet.menu->title();
    }
    if (rows == Rows::Current) {
        // A single ID, written as its decimal text, for the current row only.
        common::windowCommands().printListingSheets(itemText, sheetKind, QString::number(id));
        return;
    }
    // The rows as filtered and sorted; the current row stays where it is.
    common::windowCommands().printListingSheets(itemText, sheetKind, shownIds());
}

// --- saved filter parameters -----------------------------------------------------------

void TFormRicercaAnnunci::saveFilterParameters(const QString &path)
{
    // The file gets the bar's file-level values, which are read back by ListingFilterFile::load.
    m_filterBar->fileValues().save(path);
}

void TFormRicercaAnnunci::loadFilterParameters(const QString &path)
{
    // Loading applies the filter at once, as a click on Filtra would.
    m_filterBar->setFileValues(ListingFilterFile::load(path));
    ButtonFiltraClick();
}

void TFormRicercaAnnunci::askSaveParameters()
{
    QFileDialog dialog(this, QStringLiteral("Salva i Parametri di Filtro"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(kFileFilter);
    // QFileDialog appends ".par" when the typed name has no suffix.
    dialog.setDefaultSuffix(QStringLiteral("par"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Only the first selected file is used; an empty selection returns before this line.
    saveFilterParameters(dialog.selectedFiles().constFirst());
}

void TFormRicercaAnnunci::askLoadParameters()
{
    QFileDialog dialog(this, QStringLiteral("Carica i Parametri di Filtro"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(kFileFilter);
    dialog.setDefaultSuffix(QStringLiteral("par"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        // Cancelled: the filter is applied all the same.
        ButtonFiltraClick();
        return;
    }
    loadFilterParameters(dialog.selectedFiles().constFirst());
}

// --- drag ------------------------------------------------------------------------------

bool TFormRicercaAnnunci::eventFilter(QObject *watched, QEvent *event)
{
    // A press records the start point; a later move compares against it.
    if (watched == grid()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_dragStart = static_cast<QMouseEvent *>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            const auto *move = static_cast<QMouseEvent *>(event);
            // Whether the magazine-sending window is open is one of the inputs that
            // ListingDrag::starts weighs, with buttons, modifiers, visible row count and both
            // positions.
            const bool magazine = common::ListingSaveReceivers::isOpen(
                common::ListingSaveReceiver::Role::MagazineSending);
            if (ListingDrag::starts(move->buttons(), move->modifiers(), table().visibleCount(),
                                    magazine, m_dragStart, move->position().toPoint())) {
                common::runGuarded([this] { startDrag(); });
                // The move is consumed, so the grid does not also act on it once the drag has run.
                return true;
            }
        }
    }
    // Other objects and other event types go to the base window's filter.
    return MemTableSearchWindow::eventFilter(watched, event);
}

void TFormRicercaAnnunci::startDrag()
{
    const QString text = currentDragText();
    if (text.isEmpty())
        return;
    // QDrag takes ownership of the mime data once it is set, so it is not deleted here.
    auto *data = new QMimeData;
    data->setText(text);
    QDrag drag(grid());
    drag.setMimeData(data);
    // exec blocks until the drop ends; endMessage turns its result into a message, and an empty
    // message means no error is shown.
    const QString message = ListingDrag::endMessage(drag.exec(Qt::CopyAction));
    if (!message.isEmpty())
        prompter().error(windowTitle(), message);
}

} // namespace desk::listings
