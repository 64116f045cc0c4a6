#include "desk/requests/TFormRicercaRichieste.h"

#include "desk/requests/RequestFilterBar.h"
#include "desk/requests/RequestSearchStore.h"

#include "desk/clients/TFormRicercaClienti.h"

#include "desk/searches/AutoFormOption.h"
#include "desk/searches/MemTableGrid.h"
#include "desk/searches/SearchGrid.h"
#include "desk/searches/SearchLockButton.h"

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

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace desk::requests {

using common::guarded;
using common::MessageIcon;
using common::prompter;
using common::Reply;
using searches::SearchGrid;

namespace {

// The grid's columns, in order, with their widths (0: the default).
const QList<SearchGrid::Column> &gridColumns()
{
    static const QList<SearchGrid::Column> columns = {{"CLIENTE", 150},
                                                      {"N_INCROCI", 0},
                                                      {"N_INVII", 0},
                                                      {"DATA_ULT_INVIO", 0},
                                                      {"TIPOLOGIE_ANNUNCIO", 250},
                                                      {"TIPOLOGIE_IMMOBILE", 250},
                                                      {"COMUNI", 250},
                                                      {"LOCALITA", 150},
                                                      {"PREZZO_MIN", 0},
                                                      {"PREZZO_MAX", 0},
                                                      {"MQ_MIN", 0},
                                                      {"MQ_MAX", 0},
                                                      {"NR_LOCALI_MIN", 0},
                                                      {"NR_LOCALI_MAX", 0},
                                                      {"NR_SERVIZI_MIN", 0},
                                                      {"NR_SERVIZI_MAX", 0},
                                                      {"NR_CAMERE_MIN", 0},
                                                      {"NR_CAMERE_MAX", 0},
                                                      {"BOX_AUTO", 0},
                                                      {"BALCONE", 0},
                                                      {"TERRAZZO", 0},
                                                      {"CANTINA", 0},
                                                      {"GIARDINO", 0},
                                                      {"CONDIZIONI", 0},
                                                      {"ASCENSORE", 0},
                                                      {"CONDIZIONATORE", 0},
                                                      {"FONTE", 150},
                                                      {"DATA_ULT_MODIFICA", 0}};
    return columns;
}

desk::data::TDataModuleQueryComposte &dataModule()
{
    desk::data::TDataModuleQueryComposte *module = desk::data::DataModuleQueryComposte();
    if (!module)
        throw std::logic_error("the request search needs the data module");
    return *module;
}

} // namespace

TFormRicercaRichieste::TFormRicercaRichieste(QWidget *parent)
    : ChildForm(QStringLiteral("FormRicercaRichieste"), Placement::SizeAndPosition, {}, parent),
      m_table(&dataModule().memTableRichieste())
{
    setWindowTitle(QStringLiteral("Ricerca Richieste"));
    common::applyWindowLook(this);
    setMinimumSize(770, 300);
    resize(1000, 540);

    m_filterBar = new RequestFilterBar(this);
    buildGrid();
    buildBottom();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_bottom);
    connectMenu();

    connect(m_filterBar, &RequestFilterBar::filterChanged, this,
            guarded([this] { FiltroChange(); }));
    connect(m_filterBar, &RequestFilterBar::clearRequested, this,
            guarded([this] { ButtonAzzeraFiltriClick(); }));
    connect(m_filterBar, &RequestFilterBar::pickClientRequested, this,
            guarded([this] { ButtonCercaClienteClick(); }));

    // The rows change from outside too (editor saves, reopenings, deletions).
    searches::followShownRows(this, *m_table, [this] { updateRequestButtons(); });
    updateRequestButtons();
}

TFormRicercaRichieste::~TFormRicercaRichieste() = default;

void TFormRicercaRichieste::buildGrid()
{
    m_grid = new SearchGrid(QStringLiteral("DBGridRichieste"), this);
    searches::showMemTable(*m_grid, *m_table, gridColumns());
    m_grid->setPopupMenu(m_menu.menu);
}

void TFormRicercaRichieste::buildBottom()
{
    m_bottom =
        new searches::SearchBottomPanel(m_grid, searches::AutoFormOption::kRequestSearch, this);
    const auto add = [this](const char *name, const QString &text, std::function<void()> click) {
        return m_bottom->addButton(name, text, std::move(click));
    };
    m_buttonRichiesta =
        add("ButtonRichiesta", QStringLiteral("Vai alla Richiesta"), [this] { openRequest(); });
    m_buttonNuovaRichiesta =
        add("ButtonNuovaRichiesta", QStringLiteral("Nuova Richiesta"), [this] { newRequest(); });
    m_buttonElimina = add("ButtonEliminaRichiesta", QStringLiteral("Elimina Richiesta"),
                          [this] { deleteRequest(); });
    m_buttonIncroci =
        add("ButtonIncroci", QStringLiteral("Mostra Incroci"), [this] { showMatches(); });
    m_buttonCliente =
        add("ButtonCliente", QStringLiteral("Vai al Cliente"), [this] { openClient(); });
    m_buttonInviaEMail =
        add("ButtonInviaEMail", QStringLiteral("Invia EMail/SMS"), [this] { mailMatches(); });
    m_buttonAppuntamento = add("ButtonAppuntamento", QStringLiteral("Nuovo Appuntamento"),
                               [this] { newAppointment(); });
}

void TFormRicercaRichieste::connectMenu()
{
    const RequestSearchMenu &m = m_menu;
    const auto on = [this](QAction *item, auto handler) {
        connect(item, &QAction::triggered, this, guarded(handler));
    };
    on(m.mostraIncroci, [this] { showMatches(); });
    on(m.vaiAllaRichiesta, [this] { openRequest(); });
    on(m.nuovaRichiesta, [this] { newRequest(); });
    on(m.eliminaRichiesta, [this] { deleteRequest(); });
    on(m.vaiAlCliente, [this] { openClient(); });
    on(m.inviaEmail, [this] { mailMatches(); });
    on(m.mostraInvii, [this] { showSends(); });
    on(m.mostraAppuntamenti, [this] { showAppointments(); });
    on(m.nuovoAppuntamento, [this] { newAppointment(); });
    on(m.richiestaCorrente, [this] { printSheets(1); });
    on(m.tutteLeRichieste, [this] { printSheets(11); });
    connect(m.stampaScheda, &QMenu::aboutToShow, this,
            [this] { m_menu.tutteLeRichieste->setEnabled(m_table->visibleCount() > 1); });
    for (QAction *item : m.exports) {
        const int tag = item->data().toInt();
        on(item, [this, tag] { EsportaClick(tag); });
    }
}

// --- the openers -----------------------------------------------------------------------

TFormRicercaRichieste *TFormRicercaRichieste::openFullList(common::SearchDefault item)
{
    auto *search = common::openChildForm<TFormRicercaRichieste>();
    search->setDefaultItem(item);
    desk::data::MemTable &table = *search->m_table;
    table.resetToFullList();
    search->setWindowTitle(QStringLiteral("Elenco Richieste"));
    search->setFullList();
    table.open();
    search->FiltroChange();
    search->DBGridRichiesteTitleClick();
    table.first();
    return search;
}

TFormRicercaRichieste *TFormRicercaRichieste::showRequestsOfClient(int clientId)
{
    // Through the full list, so that a match view left open never hides the client's rows.
    TFormRicercaRichieste *search = openFullList();
    search->refreshRequestSearch();
    search->m_filterBar->clear();
    search->chooseClient(clientId);
    search->FiltroChange();
    search->DBGridRichiesteTitleClick();
    search->m_table->first();
    return search;
}

// --- showing, storage ------------------------------------------------------------------

void TFormRicercaRichieste::firstShowing()
{
    // The openers open the table; the showing only prepares the bar and the lock.
    m_bottom->lock()->loadFromOptions();
    RequestSearchStore store(common::mainWindowServices().database());
    m_filterBar->setClients(store.clients());
    m_filterBar->setTowns(store.towns());
    updateRequestButtons();
}

void TFormRicercaRichieste::saveProperties(common::FormStorage &storage)
{
    m_grid->saveState(storage);
}

void TFormRicercaRichieste::restoreProperties(common::FormStorage &storage)
{
    m_grid->restoreState(storage);
}

// --- what other forms call -------------------------------------------------------------

void TFormRicercaRichieste::refreshRequestSearch()
{
    RequestSearchStore store(common::mainWindowServices().database());
    m_filterBar->setTowns(store.towns());
    m_filterBar->setClients(store.clients());
    updateRequestButtons();
}

void TFormRicercaRichieste::requestSaved(int)
{
    refreshRequestSearch();
}

void TFormRicercaRichieste::updateRequestButtons()
{
    if (!m_table->isOpen())
        return;
    const bool rows = m_table->visibleCount() > 0;
    const RequestSearchMenu &m = m_menu;
    m_buttonRichiesta->setEnabled(rows);
    m_buttonElimina->setEnabled(rows);
    m_buttonIncroci->setEnabled(rows);
    m_buttonCliente->setEnabled(rows);
    m_buttonInviaEMail->setEnabled(rows);
    m_buttonAppuntamento->setEnabled(rows);
    m_buttonNuovaRichiesta->setEnabled(true);
    m.esportaHtml->setEnabled(rows);
    m.nuovoAppuntamento->setEnabled(rows);
    m.mostraAppuntamenti->setEnabled(rows);
    m.mostraInvii->setEnabled(rows);
    m.inviaEmail->setEnabled(rows);
    m.vaiAlCliente->setEnabled(rows);
    m.eliminaRichiesta->setEnabled(rows);
    m.vaiAllaRichiesta->setEnabled(rows);
    m.mostraIncroci->setEnabled(rows);
    m.stampaScheda->menuAction()->setEnabled(rows);
    m.nuovaRichiesta->setEnabled(true);
}

void TFormRicercaRichieste::FiltroChange()
{
    m_table->setFilter(RequestSearchFilter::build(m_filterBar->values()));
    updateRequestButtons();
}

void TFormRicercaRichieste::ButtonAzzeraFiltriClick()
{
    m_filterBar->clear();
    FiltroChange();
}

void TFormRicercaRichieste::DBGridRichiesteTitleClick(int column)
{
    m_grid->titleClick(column);
}

void TFormRicercaRichieste::EsportaClick(int tag, bool quick)
{
    common::mainWindowServices().exportGrid(platform::gridexport::ExportFormat(tag),
                                            QStringLiteral("Richieste"), m_grid, quick);
}

bool TFormRicercaRichieste::selectClient(int clientId)
{
    return m_filterBar->selectClient(clientId);
}

bool TFormRicercaRichieste::chooseClient(int clientId)
{
    if (selectClient(clientId))
        return true;
    platform::db::Transaction t(common::mainWindowServices().database(),
                                platform::db::TransactionMode::ReadOnly);
    m_filterBar->chooseClient(clientId, desk::data::ClientText::read(t, clientId));
    return false;
}

void TFormRicercaRichieste::clientPicked(int clientId)
{
    refreshRequestSearch();
    const bool hasRequests = chooseClient(clientId);
    FiltroChange();
    if (!hasRequests)
        prompter().error(windowTitle(), QStringLiteral("Nessuna richiesta per il cliente scelto"));
}

void TFormRicercaRichieste::setFullList()
{
    m_matchView = false;
    m_matchListing = 0;
    m_filterBar->setVisible(true);
}

void TFormRicercaRichieste::setMatchView(int listingId)
{
    m_matchView = true;
    m_matchListing = listingId;
    m_filterBar->setVisible(false);
}

void TFormRicercaRichieste::setDefaultItem(common::SearchDefault item)
{
    m_menu.menu->setDefaultAction(item == common::SearchDefault::NewAppointment
                                      ? m_menu.nuovoAppuntamento
                                      : m_menu.vaiAllaRichiesta);
}

void TFormRicercaRichieste::clientSaved(const common::ClientSaveNotice &)
{
    refreshRequestSearch();
}

void TFormRicercaRichieste::listingSaved(int)
{
    // The match columns count the listing as it was.
    close();
}

// --- the current row -------------------------------------------------------------------

int TFormRicercaRichieste::currentId() const
{
    return m_table->isOpen() ? m_table->currentId() : 0;
}

QVariant TFormRicercaRichieste::currentValue(const char *column) const
{
    const int row = m_table->isOpen() ? m_table->currentRecord() : -1;
    return row < 0 ? QVariant() : m_table->value(row, QString::fromLatin1(column));
}

// --- commands --------------------------------------------------------------------------

void TFormRicercaRichieste::openRequest()
{
    if (const int id = currentId())
        common::windowCommands().editRequest(id);
}

void TFormRicercaRichieste::newRequest()
{
    common::windowCommands().editRequest(0);
}

void TFormRicercaRichieste::openClient()
{
    if (currentId())
        common::windowCommands().editClient(currentValue("ID_CLIENTE").toInt());
}

void TFormRicercaRichieste::deleteRequest()
{
    const int id = currentId();
    if (!id)
        return;
    if (!prompter().askYesNo(windowTitle(),
                             QStringLiteral("Conferma l'eliminazione della richiesta corrente?\r\r"
                                            "ATTENZIONE! L'eliminazione è IRREVERSIBILE!"),
                             Reply::No, MessageIcon::Warning))
        return;
    RequestSearchStore(common::mainWindowServices().database()).deleteRequest(id);
    m_table->removeRecord(id);
    refreshRequestSearch();
    // The listings' match columns count the request: recomputed at their next opening.
    common::windowCommands().closeSearch(common::SearchKind::Listings);
    dataModule().memTableAnnunci().close();
}

int TFormRicercaRichieste::currentRowWithMatches()
{
    const int row = m_table->isOpen() ? m_table->currentRecord() : -1;
    if (row < 0)
        return -1;
    if (currentValue("N_INCROCI").toInt() == 0) {
        prompter().error(windowTitle(),
                         QStringLiteral("Nessun annuncio si incrocia con la richiesta corrente"));
        return -1;
    }
    return row;
}

void TFormRicercaRichieste::showMatches()
{
    const int row = currentRowWithMatches();
    if (row < 0)
        return;
    common::windowCommands().showMatchView(common::SearchKind::Listings, m_table->recordId(row),
                                           m_table->matchIds(row),
                                           QStringLiteral("Elenco Annunci incrociati su "
                                                          "Richiesta ") +
                                               currentValue("CLIENTE").toString());
}

void TFormRicercaRichieste::mailMatches()
{
    const int row = currentRowWithMatches();
    if (row < 0)
        return;
    // The sending window takes MemTableAnnunci over.
    common::windowCommands().closeSearch(common::SearchKind::Listings);
    common::windowCommands().handOverRequestMailing(
        m_table->recordId(row), currentValue("ID_CLIENTE").toInt(), m_table->matchIds(row));
}

void TFormRicercaRichieste::showSends()
{
    const int id = currentId();
    if (id)
        common::windowCommands().showSendsOfRequest(id);
}

void TFormRicercaRichieste::showAppointments()
{
    const int id = currentId();
    if (id)
        common::windowCommands().listAppointmentsOfRequest(id);
}

void TFormRicercaRichieste::newAppointment()
{
    const int id = currentId();
    if (id)
        common::windowCommands().prepareAppointment(isFullList() ? 0 : m_matchListing, id);
}

void TFormRicercaRichieste::ButtonCercaClienteClick()
{
    QPointer<TFormRicercaRichieste> self(this);
    clients::TFormRicercaClienti *picker = common::openChildForm<clients::TFormRicercaClienti>();
    picker->startPicking([self](int clientId) {
        if (self)
            self->clientPicked(clientId);
    });
}

void TFormRicercaRichieste::printSheets(int tag)
{
    const int id = currentId();
    if (!id)
        return;
    if (tag <= 9) {
        common::windowCommands().printRequestSheets(QString::number(id));
        return;
    }
    // The rows as filtered and sorted; the current row stays where it is.
    QStringList ids;
    for (int shown : m_table->visibleIds())
        ids << QString::number(shown);
    common::windowCommands().printRequestSheets(ids.join(QLatin1Char(',')));
}

} // namespace desk::requests
