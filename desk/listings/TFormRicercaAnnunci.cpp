#include "desk/listings/TFormRicercaAnnunci.h"

#include "desk/listings/ListingDeletion.h"
#include "desk/listings/ListingDrag.h"
#include "desk/listings/ListingFilterBar.h"
#include "desk/listings/ListingFilterLists.h"
#include "desk/listings/ListingSearchFilter.h"
#include "desk/listings/TFormInsVarAnnunci.h"

#include "desk/searches/AutoFormOption.h"
#include "desk/searches/MemTableGrid.h"
#include "desk/searches/SearchBottomPanel.h"
#include "desk/searches/SearchGrid.h"
#include "desk/searches/SearchLockButton.h"

#include "desk/media/ListingMediaStore.h"
#include "desk/media/TFormAnteprimaFoto.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"
#include "desk/common/WindowLook.h"
#include "desk/data/ClientText.h"
#include "desk/data/MemTable.h"
#include "desk/data/MemTableProxy.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QDrag>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace desk::listings {

using common::guarded;
using common::MessageIcon;
using common::prompter;
using common::Reply;
using searches::SearchGrid;

namespace {

const QString kFileFilter = QStringLiteral("File Parametri (*.par);;Tutti i File (*.*)");

// The grid's columns, in order, with their widths (0: the default).
const QList<SearchGrid::Column> &gridColumns()
{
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
                                                      {"PREZZO", 80},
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

desk::data::MemTable &listingTable()
{
    desk::data::TDataModuleQueryComposte *module = desk::data::DataModuleQueryComposte();
    if (!module)
        throw std::logic_error("the listing search needs the data module");
    return module->memTableAnnunci();
}

} // namespace

TFormRicercaAnnunci::TFormRicercaAnnunci(QWidget *parent)
    : ChildForm(QStringLiteral("FormRicercaAnnunci"), Placement::StateSizeAndPosition, {}, parent),
      m_table(&listingTable())
{
    setWindowTitle(QStringLiteral("Ricerca Annunci"));
    common::applyWindowLook(this);
    setMinimumSize(770, 300);
    resize(1000, 540);

    m_filterBar = new ListingFilterBar(this);
    buildGrid();
    buildBottom();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_bottom);
    connectMenu();

    connect(m_filterBar, &ListingFilterBar::filterRequested, this,
            guarded([this] { ButtonFiltraClick(); }));
    connect(m_filterBar, &ListingFilterBar::clearRequested, this,
            guarded([this] { MenuAnnullaParametriClick(); }));
    connect(m_filterBar, &ListingFilterBar::saveRequested, this,
            guarded([this] { askSaveParameters(); }));
    connect(m_filterBar, &ListingFilterBar::loadRequested, this,
            guarded([this] { askLoadParameters(); }));

    // The rows change from outside too (editor saves, reopenings, deletions).
    searches::followShownRows(this, *m_table, [this] { updateListingButtons(); });
    updateListingButtons();
}

TFormRicercaAnnunci::~TFormRicercaAnnunci() = default;

void TFormRicercaAnnunci::buildGrid()
{
    m_grid = new SearchGrid(QStringLiteral("DBGridAnnunci"), this);
    searches::showMemTable(*m_grid, *m_table, gridColumns());
    m_grid->setPopupMenu(m_menu.menu);

    // Inactive listings in red, memo columns aside.
    const int inactive = m_table->columnIndex(QStringLiteral("ELIMINATO"));
    QList<bool> memo;
    for (const desk::data::MemTableColumn &column : m_table->columns())
        memo << (column.type == desk::data::MemTableColumn::Type::Memo);
    m_grid->setRowTextColour([inactive, memo](const QModelIndex &cell, bool) {
        if (memo.value(cell.column()) ||
            cell.siblingAtColumn(inactive).data(Qt::EditRole).toString() != QLatin1String("S"))
            return QColor();
        return QColor(Qt::red);
    });
    m_grid->viewport()->installEventFilter(this);
}

void TFormRicercaAnnunci::buildBottom()
{
    m_bottom =
        new searches::SearchBottomPanel(m_grid, searches::AutoFormOption::kListingSearch, this);
    const auto add = [this](const char *name, const QString &text, std::function<void()> click) {
        return m_bottom->addButton(name, text, std::move(click));
    };
    m_buttonAnnuncio =
        add("ButtonAnnuncio", QStringLiteral("Vai all'Annuncio"), [this] { openListing(); });
    m_buttonNuovoAnnuncio =
        add("ButtonNuovoAnnuncio", QStringLiteral("Nuovo Annuncio"), [this] { newListing(); });
    m_buttonIncroci =
        add("ButtonIncroci", QStringLiteral("Mostra Incroci"), [this] { showMatches(); });
    m_buttonCliente =
        add("ButtonCliente", QStringLiteral("Vai al Cliente"), [this] { openClient(); });
    m_buttonInviaEMail =
        add("ButtonInviaEMail", QStringLiteral("Invia EMail/SMS"), [this] { mailMatches(); });
    m_buttonAppuntamento = add("ButtonAppuntamento", QStringLiteral("Nuovo Appuntamento"),
                               [this] { newAppointment(); });
}

void TFormRicercaAnnunci::connectMenu()
{
    const ListingSearchMenu &m = m_menu;
    const auto on = [this](QAction *item, auto handler) {
        connect(item, &QAction::triggered, this, guarded(handler));
    };
    on(m.mostraIncroci, [this] { showMatches(); });
    on(m.vaiAllAnnuncio, [this] { openListing(); });
    on(m.anteprimaFoto, [this] { anteprimaFoto(); });
    on(m.eliminaAnnuncio, [this] { deleteListing(); });
    on(m.duplicaAnnuncio, [this] { duplicaAnnuncio(); });
    on(m.nuovoAnnuncio, [this] { newListing(); });
    on(m.nuovaRichiesta, [this] { newRequest(); });
    on(m.vaiAlCliente, [this] { openClient(); });
    on(m.inviaEmail, [this] { mailMatches(); });
    on(m.mostraInvii, [this] { showSends(); });
    on(m.mostraAppuntamenti, [this] { showAppointments(); });
    on(m.nuovoAppuntamento, [this] { newAppointment(); });
    for (const ListingSearchMenu::Sheet &sheet : m.sheets) {
        for (QAction *item : {sheet.current, sheet.allShown}) {
            const int tag = item->data().toInt();
            on(item, [this, tag] { printSheets(tag); });
        }
        QAction *allShown = sheet.allShown;
        connect(sheet.menu, &QMenu::aboutToShow, this,
                [this, allShown] { allShown->setEnabled(m_table->visibleCount() > 1); });
    }
    for (QAction *item : m.exports) {
        const int tag = item->data().toInt();
        on(item, [this, tag] { EsportaClick(tag); });
    }
}

// --- showing, storage ------------------------------------------------------------------

void TFormRicercaAnnunci::firstShowing()
{
    m_bottom->lock()->loadFromOptions();
    loadFilterLists();
    m_table->open();
    DBGridAnnunciTitleClick();
    m_table->first();
    updateListingButtons();
}

void TFormRicercaAnnunci::saveProperties(common::FormStorage &storage)
{
    m_grid->saveState(storage);
}

void TFormRicercaAnnunci::restoreProperties(common::FormStorage &storage)
{
    m_grid->restoreState(storage);
}

// --- what other forms call -------------------------------------------------------------

void TFormRicercaAnnunci::loadFilterLists()
{
    const ListingFilterLists lists =
        ListingFilterLists::read(desk::data::DataModuleQueryComposte()->readers(),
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
    updateListingButtons();
}

void TFormRicercaAnnunci::updateListingButtons()
{
    if (!m_table->isOpen())
        return;
    const bool rows = m_table->visibleCount() > 0;
    const ListingSearchMenu &m = m_menu;
    m_buttonAnnuncio->setEnabled(rows);
    m_buttonIncroci->setEnabled(rows);
    m_buttonCliente->setEnabled(rows);
    m_buttonInviaEMail->setEnabled(rows);
    m_buttonAppuntamento->setEnabled(rows);
    m_buttonNuovoAnnuncio->setEnabled(true);
    m.esportaHtml->setEnabled(rows);
    for (const ListingSearchMenu::Sheet &sheet : m.sheets)
        sheet.menu->menuAction()->setEnabled(rows);
    m.nuovoAppuntamento->setEnabled(rows);
    m.mostraAppuntamenti->setEnabled(rows);
    m.mostraInvii->setEnabled(rows);
    m.inviaEmail->setEnabled(rows);
    m.vaiAlCliente->setEnabled(rows);
    m.eliminaAnnuncio->setEnabled(rows);
    m.duplicaAnnuncio->setEnabled(rows);
    m.anteprimaFoto->setEnabled(rows);
    m.vaiAllAnnuncio->setEnabled(rows);
    m.mostraIncroci->setEnabled(rows);
    m.nuovaRichiesta->setEnabled(rows);
    m.nuovoAnnuncio->setEnabled(true);
}

void TFormRicercaAnnunci::ButtonFiltraClick()
{
    m_table->setFilter(ListingSearchFilter::build(m_filterBar->values()));
    updateListingButtons();
}

void TFormRicercaAnnunci::MenuAnnullaParametriClick()
{
    m_filterBar->clear();
    ButtonFiltraClick();
}

void TFormRicercaAnnunci::DBGridAnnunciTitleClick(int column)
{
    m_grid->titleClick(column);
}

void TFormRicercaAnnunci::EsportaClick(int tag, bool quick)
{
    // The export grid shows the same rows with the export columns, and is never shown.
    SearchGrid exportGrid(QStringLiteral("DBGridEsportazione"));
    exportGrid.setModel(m_table->rows());
    QList<SearchGrid::Column> columns;
    for (const QString &field : exportColumns())
        columns.append({field, 0});
    exportGrid.setFields(searches::fieldNames(*m_table), columns);
    common::mainWindowServices().exportGrid(platform::gridexport::ExportFormat(tag),
                                            QStringLiteral("Annunci"), &exportGrid, quick);
}

void TFormRicercaAnnunci::setFullList()
{
    m_matchView = false;
    m_matchRequest = 0;
    m_filterBar->setVisible(true);
}

void TFormRicercaAnnunci::setMatchView(int requestId)
{
    m_matchView = true;
    m_matchRequest = requestId;
    m_filterBar->setVisible(false);
}

void TFormRicercaAnnunci::setDefaultItem(common::SearchDefault item)
{
    m_menu.menu->setDefaultAction(item == common::SearchDefault::NewAppointment
                                      ? m_menu.nuovoAppuntamento
                                      : m_menu.vaiAllAnnuncio);
}

bool TFormRicercaAnnunci::selectClient(int clientId)
{
    return m_filterBar->selectClient(clientId);
}

void TFormRicercaAnnunci::showClient(int clientId)
{
    m_filterBar->clear();
    if (!selectClient(clientId)) {
        loadFilterLists();
        platform::db::Transaction t(common::mainWindowServices().database(),
                                    platform::db::TransactionMode::ReadOnly);
        m_filterBar->chooseClient(clientId, desk::data::ClientText::read(t, clientId));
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
    close();
}

// --- the current row -------------------------------------------------------------------

int TFormRicercaAnnunci::currentId() const
{
    return m_table->isOpen() ? m_table->currentId() : 0;
}

QVariant TFormRicercaAnnunci::currentValue(const char *column) const
{
    const int row = m_table->isOpen() ? m_table->currentRecord() : -1;
    return row < 0 ? QVariant() : m_table->value(row, QString::fromLatin1(column));
}

QString TFormRicercaAnnunci::currentDragText() const
{
    const int row = m_table->isOpen() ? m_table->currentRecord() : -1;
    return row < 0 ? QString() : ListingDrag::text(*m_table, row);
}

// --- commands --------------------------------------------------------------------------

void TFormRicercaAnnunci::openListing()
{
    if (const int id = currentId())
        common::openChildForm<TFormInsVarAnnunci>()->editListing(id);
}

void TFormRicercaAnnunci::newListing()
{
    common::openChildForm<TFormInsVarAnnunci>()->editListing(0);
}

void TFormRicercaAnnunci::openClient()
{
    if (currentId())
        common::windowCommands().editClient(currentValue("ID_CLIENTE").toInt());
}

int TFormRicercaAnnunci::currentRowWithMatches()
{
    const int row = m_table->isOpen() ? m_table->currentRecord() : -1;
    if (row < 0)
        return -1;
    if (currentValue("N_INCROCI").toInt() == 0) {
        prompter().error(windowTitle(),
                         QStringLiteral("Nessuna richiesta si incrocia con l'annuncio corrente"));
        return -1;
    }
    return row;
}

void TFormRicercaAnnunci::showMatches()
{
    const int row = currentRowWithMatches();
    if (row < 0)
        return;
    common::windowCommands().showMatchView(common::SearchKind::Requests, m_table->recordId(row),
                                           m_table->matchIds(row),
                                           QStringLiteral("Elenco Richieste incrociati su "
                                                          "Annuncio ") +
                                               currentValue("RIFERIMENTO").toString());
}

void TFormRicercaAnnunci::mailMatches()
{
    const int row = currentRowWithMatches();
    if (row < 0)
        return;
    const int listingId = m_table->recordId(row);
    // The sending window takes MemTableRichieste over; the request search closes itself, as
    // at every change of a listing.
    common::ListingSaveReceivers::notify(common::ListingSaveReceiver::Role::RequestSearch,
                                         listingId);
    common::windowCommands().handOverListingMailing(listingId, m_table->matchIds(row));
}

bool TFormRicercaAnnunci::closeEditorOf(int listingId)
{
    TFormInsVarAnnunci *editor = common::findChildForm<TFormInsVarAnnunci>();
    if (!editor || (editor->listingId() != listingId && editor->savedListingId() != listingId))
        return true;
    // The editor asks about its unsaved changes; kept open, it would write to a listing that
    // is gone.
    if (editor->close())
        return true;
    prompter().error(windowTitle(),
                     QStringLiteral("L'annuncio corrente è aperto nella finestra di modifica, "
                                    "rimasta aperta: l'annuncio non è stato eliminato."));
    return false;
}

void TFormRicercaAnnunci::deleteListing()
{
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
    m_table->removeRecord(id);
    refreshListingSearch();
    // The requests' match columns hold the listing: recomputed at their next opening.
    common::ListingSaveReceivers::notify(common::ListingSaveReceiver::Role::RequestSearch, id);
    desk::data::DataModuleQueryComposte()->memTableRichieste().close();
}

void TFormRicercaAnnunci::duplicaAnnuncio()
{
    const int id = currentId();
    if (!id)
        return;
    if (!prompter().askYesNo(
            windowTitle(),
            QStringLiteral(
                "Conferma la creazione di un nuovo annuncio duplicando l'annuncio corrente?"),
            Reply::Yes, MessageIcon::Warning))
        return;
    auto *editor = common::openChildForm<TFormInsVarAnnunci>();
    // An editor whose user keeps unsaved changes stays as it was.
    if (editor->editListing(0))
        editor->duplicateListing(id);
}

void TFormRicercaAnnunci::anteprimaFoto()
{
    const int id = currentId();
    if (!id)
        return;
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
    if (id)
        common::windowCommands().prepareAppointment(id, isFullList() ? 0 : m_matchRequest);
}

void TFormRicercaAnnunci::printSheets(int tag)
{
    const int id = currentId();
    if (!id)
        return;
    const int kind = tag > 10 ? tag - 10 : tag;
    QString itemText;
    for (const ListingSearchMenu::Sheet &sheet : m_menu.sheets) {
        if (sheet.menu->menuAction()->data().toInt() == kind)
            itemText = sheet.menu->title();
    }
    if (tag <= 10) {
        common::windowCommands().printListingSheets(itemText, kind, QString::number(id));
        return;
    }
    // The rows as filtered and sorted; the current row stays where it is.
    QStringList ids;
    for (int shown : m_table->visibleIds())
        ids << QString::number(shown);
    common::windowCommands().printListingSheets(itemText, kind, ids.join(QLatin1Char(',')));
}

// --- saved filter parameters -----------------------------------------------------------

void TFormRicercaAnnunci::saveFilterParameters(const QString &path)
{
    m_filterBar->fileValues().save(path);
}

void TFormRicercaAnnunci::loadFilterParameters(const QString &path)
{
    m_filterBar->setFileValues(ListingFilterFile::load(path));
    ButtonFiltraClick();
}

void TFormRicercaAnnunci::askSaveParameters()
{
    QFileDialog dialog(this, QStringLiteral("Salva i Parametri di Filtro"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(kFileFilter);
    dialog.setDefaultSuffix(QStringLiteral("par"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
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
    if (watched == m_grid->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_dragStart = static_cast<QMouseEvent *>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            const auto *move = static_cast<QMouseEvent *>(event);
            const bool magazine = common::ListingSaveReceivers::isOpen(
                common::ListingSaveReceiver::Role::MagazineSending);
            if (ListingDrag::starts(move->buttons(), move->modifiers(), m_table->visibleCount(),
                                    magazine, m_dragStart, move->position().toPoint())) {
                common::runGuarded([this] { startDrag(); });
                return true;
            }
        }
    }
    return ChildForm::eventFilter(watched, event);
}

void TFormRicercaAnnunci::startDrag()
{
    const QString text = currentDragText();
    if (text.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setText(text);
    QDrag drag(m_grid);
    drag.setMimeData(data);
    const QString message = ListingDrag::endMessage(drag.exec(Qt::CopyAction));
    if (!message.isEmpty())
        prompter().error(windowTitle(), message);
}

} // namespace desk::listings
