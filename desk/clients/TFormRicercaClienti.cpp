/*
 * Searches CLIENTI through six text filters and an owners choice, and runs client commands on the
 * current row. Every filter change goes through reloadClients, which reloads ClientSearchModel
 * with filterValues and the kept sort. The client that was current stays current if it is still
 * listed; otherwise the first row becomes current. A sort chosen in the grid header arrives at
 * sortRows and is applied by the database on reload. Buttons and the popup menu open, create or
 * delete the current client, open its listings, requests or appointments, or send email or SMS to
 * the current client or to all shown clients. m_handingOver blocks closing, and any further send,
 * while a mail draft is being handed to the mail client.
 */
#include "desk/clients/TFormRicercaClienti.h"

#include "desk/clients/ClientDeletion.h"
#include "desk/clients/ClientRecipients.h"
#include "desk/clients/ClientSearchModel.h"
#include "desk/clients/TFormInsVarClienti.h"

#include "desk/searches/AutoFormOption.h"
#include "desk/searches/FilterControls.h"
#include "desk/searches/SearchGrid.h"
#include "desk/searches/SearchMenuItems.h"

#include "desk/common/BackgroundCall.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/GatewayPassword.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"
#include "desk/common/StorableText.h"
#include "desk/common/UpperCaseValidator.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "platform/net/MailClientLauncher.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace desk::clients {

using searches::addMenuItem;

using common::guarded;
using common::MessageIcon;
using common::prompter;
using common::Reply;
using searches::SearchGrid;
using Needs = searches::SearchWindow::Needs;
using searches::SortState;

namespace {

const QList<SearchGrid::Column> &gridColumns()
{
    // Each entry is a field name and a design width, passed to SearchGrid::setFields.
    static const QList<SearchGrid::Column> columns = {
        {"DESCR", 300},     {"TELEFONO1", 140}, {"TELEFONO2", 140},  {"TELEFONO3", 140},
        {"FAX", 140},       {"EMAIL", 160},     {"INDIRIZZO", 160},  {"CAP", 0},
        {"CITTA", 160},     {"PROV", 0},        {"PARTITA_IVA", 0},  {"CODICE_FISCALE", 0},
        {"REFERENTE", 160}, {"SITO_WEB", 160},  {"PROPRIETARIO", 0}, {"NOTE", 0}};
    return columns;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Owners in RGB(18, 138, 255), aqua while selected.
QColor ownerColour(bool selected)
{
    return selected ? QColor(0, 255, 255) : QColor(0x12, 0x8A, 0xFF);
}

} // namespace

TFormRicercaClienti::TFormRicercaClienti(QWidget *parent)
    : SearchWindow(QStringLiteral("FormRicercaClienti"), Placement::SizeAndPosition,
                   QStringLiteral("Ricerca Clienti"), QStringLiteral("Clienti"), parent)
{
    // The model is created before the grid and the menu, because buildGrid looks up its columns
    // and setUpWindow receives the menu.
    m_model = new ClientSearchModel(this);
    QWidget *top = buildFilterBar();
    buildMenu();
    setUpWindow(top, buildGrid(), m_menu, searches::AutoFormOption::kClientSearch);
    addButtons();
    // After each reset of the model the buttons' enabled state follows the new list.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { updateButtons(); });
    updateButtons();
}

TFormRicercaClienti::~TFormRicercaClienti() = default;

QWidget *TFormRicercaClienti::buildFilterBar()
{
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("PanelTop"));
    top->setFixedHeight(89);
    auto *controls = new searches::FilterControls(this);
    const std::pair<const char *, const char *> edits[] = {
        {"EditDescr", "Cognome e Nome o Ragione Sociale:"},
        {"EditTelefono", "Telefono:"},
        {"EditEMail", "EMail:"},
        {"EditIndirizzo", "Indirizzo:"},
        {"EditCitta", "Città:"},
        {"EditReferente", "Referente:"}};
    auto *grid = new QGridLayout(top);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    int index = 0;
    for (const auto &[name, caption] : edits) {
        auto *edit = new QLineEdit(top);
        edit->setObjectName(QString::fromLatin1(name));
        // Each filter accepts at most ClientSearchQuery::kMaxText characters.
        edit->setMaxLength(ClientSearchQuery::kMaxText);
        // Refused in the field, said once: a text the database cannot take would fail the
        // list's query at every keystroke.
        auto *validator =
            new common::UpperCaseValidator(edit, common::UpperCaseValidator::Unstorable::Refuse);
        edit->setValidator(validator);
        controls->addFocusColour(edit);
        // Each keystroke reloads the list. textChanged also fires on programmatic changes, which
        // is why ButtonAzzeraFiltriClick blocks it.
        connect(edit, &QLineEdit::textChanged, this, guarded([this] { EditChange(); }));
        // Example: "Telefono:" gives "Telefono", the field name used in the refusal message.
        const QString field = QString::fromUtf8(caption).chopped(1); // without its colon
        connect(edit, &QLineEdit::inputRejected, this, [this, validator, field] {
            // takeRefused also empties what it returns, so each refusal is reported once. A
            // rejection that left nothing stored, as for the length limit, shows no box.
            const QString refused = validator->takeRefused();
            if (!refused.isEmpty())
                common::prompter().error(windowTitle(),
                                         common::StorableText::problem(field, refused));
        });
        // The first three filters take label row 0 and editor row 1, the rest label row 2 and
        // editor row 3. For example, index 4 (Città) goes to row 2, column 1.
        const int row = index < 3 ? 0 : 2;
        const int column = index % 3;
        grid->addWidget(new QLabel(QString::fromUtf8(caption), top), row, column);
        grid->addWidget(edit, row + 1, column);
        m_edits << edit;
        ++index;
    }
    auto *owners = new QGroupBox(QStringLiteral("Proprietari"), top);
    owners->setObjectName(QStringLiteral("EditProprietari"));
    auto *ownerGrid = new QGridLayout(owners);
    ownerGrid->setContentsMargins(6, 2, 6, 2);
    m_owners = new QButtonGroup(this);
    const char *const choices[] = {"Proprietari", "Non Proprietari", "Tutti"};
    for (int i = 0; i < 3; ++i) {
        auto *choice = new QRadioButton(QString::fromLatin1(choices[i]), owners);
        // The button ids 0, 1 and 2 follow the choices' order, and filterValues passes the checked
        // id on as the owners value.
        m_owners->addButton(choice, i);
        ownerGrid->addWidget(choice, i / 2, i % 2);
    }
    // Id 2 ("Tutti") is the starting choice and is also what ButtonAzzeraFiltriClick resets to.
    m_owners->button(2)->setChecked(true);
    // idClicked fires only on the user's clicks, not on setChecked.
    connect(m_owners, &QButtonGroup::idClicked, this, guarded([this] { EditChange(); }));
    // The owners box spans grid rows 0 to 3 in column 3.
    grid->addWidget(owners, 0, 3, 4, 1);
    auto *clear = button(top, "ButtonAzzeraFiltri", QStringLiteral("Azzera Filtri"));
    connect(clear, &QPushButton::clicked, this, guarded([this] { ButtonAzzeraFiltriClick(); }));
    grid->addWidget(clear, 3, 4);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    return top;
}

void TFormRicercaClienti::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenuGriglia"));
    QAction *cliente = addMenuItem(m_menu, "MenuVaiAlCliente", QStringLiteral("Vai al Cliente"));
    onItem(cliente, [this] { openClient(); });
    // Items given Needs::Nothing stay usable without a current client; the rest use onItem's
    // default.
    onItem(addMenuItem(m_menu, "MenuNuovoCliente", QStringLiteral("Nuovo Cliente")), Needs::Nothing,
           [this] { newClient(); });
    onItem(addMenuItem(m_menu, "MenuEliminaCliente", QStringLiteral("Elimina Cliente")),
           [this] { deleteClient(); });
    m_menu->addSeparator();
    onItem(addMenuItem(m_menu, "MenuVaiAgliAnnunci", QStringLiteral("Vai agli Annunci")),
           [this] { showClientListings(); });
    onItem(addMenuItem(m_menu, "MenuVaiAlleRichieste", QStringLiteral("Vai alle Richieste")),
           [this] { showClientRequests(); });
    onItem(addMenuItem(m_menu, "MenuVaiAgliAppuntamenti", QStringLiteral("Vai agli Appuntamenti")),
           [this] { showAppointments(); });
    m_menu->addSeparator();
    m_menuEmail = m_menu->addMenu(QStringLiteral("Invia EMail"));
    m_menuEmail->setObjectName(QStringLiteral("MenuInviaEMail"));
    m_menuSms = m_menu->addMenu(QStringLiteral("Invia SMS"));
    m_menuSms->setObjectName(QStringLiteral("MenuInviaSMS"));
    // Builds the email and SMS submenus alike: an item for the current client and one for all
    // shown clients, told apart by medium and tags.
    const auto send = [this](QMenu *menu, Medium medium, int currentTag, int allTag) {
        onItem(addMenuItem(menu, "MenuClienteCorrente", QStringLiteral("Cliente Corrente"),
                           currentTag),
               Needs::Nothing, [this, medium] { MenuInviaEMailSMSClick(medium, Rows::Current); });
        onItem(addMenuItem(menu, "MenuTuttiIClienti",
                           QStringLiteral("Tutti i Clienti Visualizzati"), allTag),
               Needs::Nothing, [this, medium] { MenuInviaEMailSMSClick(medium, Rows::AllShown); });
    };
    send(m_menuEmail, Medium::Email, 10, 0);
    send(m_menuSms, Medium::Sms, 11, 1);
    m_menu->addSeparator();
    const QList<QAction *> exports = searches::addExportItems(m_menu);
    onExportItems(exports);
    needRow({exports[1]}); // HTML, the one format offered
    m_menu->setDefaultAction(cliente);
}

SearchGrid *TFormRicercaClienti::buildGrid()
{
    auto *grid = new SearchGrid(QStringLiteral("DBGridClienti"), this);
    grid->setModel(m_model);
    grid->setFields(ClientSearchQuery::columns(), gridColumns());
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The grid hands header sorting to sortRows. Its result reports whether the asked sort was
    // taken.
    grid->setSorter(
        [this](const QString &field, SortState state) { return sortRows(field, state); });
    grid->setSortableField(&ClientSearchQuery::isSortable);
    const int owner = m_model->columnOf(QStringLiteral("PROPRIETARIO"));
    const int note = m_model->columnOf(QStringLiteral("NOTE"));
    // A cell keeps the default colour (an invalid QColor) in the NOTE column or when PROPRIETARIO
    // is not "S". Other cells use the owner colour, which changes while the row is selected.
    grid->setRowTextColour([owner, note](const QModelIndex &cell, bool selected) {
        if (cell.column() == note ||
            cell.siblingAtColumn(owner).data(Qt::EditRole).toString() != QLatin1String("S"))
            return QColor();
        return ownerColour(selected);
    });
    return grid;
}

void TFormRicercaClienti::addButtons()
{
    m_buttonCliente =
        addButton("ButtonCliente", QStringLiteral("Vai al Cliente"), [this] { openClient(); });
    // Tag starts at 0; startPicking sets it to 1 when the window becomes a picker.
    m_buttonCliente->setProperty("Tag", 0);
    addButton("ButtonNuovoCliente", QStringLiteral("Nuovo Cliente"), Needs::Nothing,
              [this] { newClient(); });
    addButton("ButtonEliminaCliente", QStringLiteral("Elimina Cliente"),
              [this] { deleteClient(); });
    addButton("ButtonAnnunci", QStringLiteral("Vai agli Annunci"),
              [this] { showClientListings(); });
    addButton("ButtonRichieste", QStringLiteral("Vai alle Richieste"),
              [this] { showClientRequests(); });
    addButton("ButtonAppuntamenti", QStringLiteral("Mostra Appuntamenti"),
              [this] { showAppointments(); });
}

// --- showing ---------------------------------------------------------------------------

void TFormRicercaClienti::loadAtFirstShowing()
{
    // Reads the options that enable the send menus (updateOwnButtons) and drive the email and SMS
    // routes.
    m_options = ClientSearchOptions::read(common::mainWindowServices().database());
    // The stored sort, applied by the database.
    grid()->titleClick();
    // The first row becomes current on its DESCR cell.
    if (m_model->rowCount() > 0)
        grid()->setCurrentIndex(m_model->index(0, m_model->columnOf(QStringLiteral("DESCR"))));
}

// --- the rows ----------------------------------------------------------------------------

ClientFilterValues TFormRicercaClienti::filterValues() const
{
    ClientFilterValues v;
    // The order must match the edits in buildFilterBar: name, phone, email, address, city,
    // referent, one target for each of the six edits.
    QString *texts[] = {&v.descr, &v.phone, &v.email, &v.address, &v.city, &v.referent};
    for (int i = 0; i < m_edits.size(); ++i)
        *texts[i] = m_edits[i]->text();
    v.owners = m_owners->checkedId();
    return v;
}

bool TFormRicercaClienti::sortRows(const QString &field, SortState state)
{
    // Unsorted is always accepted. A sorted state on a field the query cannot sort returns false
    // and leaves the list and the kept sort as they are.
    if (state != SortState::Unsorted && !ClientSearchQuery::isSortable(field))
        return false;
    m_sortField = field;
    m_sortState = state;
    reloadClients();
    return true;
}

void TFormRicercaClienti::reloadClients()
{
    // The ID is read before the reload resets the model and loses the current index.
    const int id = currentClientId();
    // A failed reload leaves the list empty until the next change (the error box shows why).
    m_model->reload(common::mainWindowServices().database(), filterValues(), m_sortField,
                    m_sortState);
    // When that client is gone, or none was current (0), the first row becomes current.
    if (!locateClient(id) && m_model->rowCount() > 0)
        grid()->setCurrentIndex(m_model->index(0, m_model->columnOf(QStringLiteral("DESCR"))));
    updateButtons();
}

void TFormRicercaClienti::EditChange()
{
    reloadClients();
}

int TFormRicercaClienti::currentClientId() const
{
    const QModelIndex current = grid()->currentIndex();
    // 0 stands for no current client, and every command returns early on it.
    return current.isValid() ? m_model->clientId(current.row()) : 0;
}

bool TFormRicercaClienti::locateClient(int clientId)
{
    // ID 0 is never searched for. rowOfClient's negative result means the client is not in the
    // list.
    const int row = clientId ? m_model->rowOfClient(clientId) : -1;
    if (row < 0)
        return false;
    grid()->setCurrentIndex(m_model->index(row, m_model->columnOf(QStringLiteral("DESCR"))));
    return true;
}

QVariant TFormRicercaClienti::currentValue(const char *field) const
{
    const QModelIndex current = grid()->currentIndex();
    return current.isValid() ? m_model->value(current.row(), QString::fromLatin1(field))
                             : QVariant();
}

bool TFormRicercaClienti::hasRows() const
{
    return m_model->rowCount() > 0;
}

void TFormRicercaClienti::updateOwnButtons(bool rows)
{
    // Each send submenu needs rows and its own option flag.
    m_menuEmail->menuAction()->setEnabled(rows && m_options.emailAllowed);
    m_menuSms->menuAction()->setEnabled(rows && m_options.smsAllowed);
}

void TFormRicercaClienti::exportRows(platform::gridexport::ExportFormat format, bool quick)
{
    // fetchAll runs before the base export reads the model.
    m_model->fetchAll();
    SearchWindow::exportRows(format, quick);
}

void TFormRicercaClienti::startPicking(PickReceiver deliver)
{
    // From now on openClient delivers the client to this receiver instead of opening the editor,
    // and the first button reads "Scegli Cliente".
    m_pick = std::move(deliver);
    m_buttonCliente->setProperty("Tag", 1);
    m_buttonCliente->setText(QStringLiteral("Scegli Cliente"));
}

void TFormRicercaClienti::ButtonAzzeraFiltriClick()
{
    for (QLineEdit *edit : m_edits) {
        // Clearing with signals blocked reloads once, at the end, instead of once for each cleared
        // field.
        const QSignalBlocker block(edit);
        edit->clear();
    }
    // setChecked does not emit idClicked, so the reload comes only from the EditChange call below.
    m_owners->button(2)->setChecked(true);
    EditChange();
    m_edits.first()->setFocus();
}

void TFormRicercaClienti::clientSaved(const common::ClientSaveNotice &notice)
{
    // The list is reloaded first, so the saved client is made current when it matches the filters;
    // a new client can appear this way too.
    reloadClients();
    locateClient(notice.clientId);
    updateButtons();
}

void TFormRicercaClienti::listingSaved(int)
{
    // A saved listing reloads the list the same way a filter change does.
    EditChange();
}

// --- commands --------------------------------------------------------------------------

void TFormRicercaClienti::openClient()
{
    const int id = currentClientId();
    if (!id)
        return;
    if (!m_pick) {
        common::windowCommands().editClient(id);
        return;
    }
    // Only the window that opened the picker gets the client.
    const PickReceiver deliver = m_pick;
    // The receiver was copied before close(), so the delivery does not read this window's members
    // after closing.
    close();
    deliver(id);
}

void TFormRicercaClienti::newClient()
{
    // ID 0 asks the editor for a new, empty client.
    common::windowCommands().editClient(0);
}

void TFormRicercaClienti::showClientListings()
{
    const int id = currentClientId();
    if (!id)
        return;
    // With no listings the user gets an error instead of an empty list; showClientRequests does
    // the same with requests.
    if (ClientDeletion(common::mainWindowServices().database()).listingCount(id) == 0) {
        prompter().error(windowTitle(), QStringLiteral("Nessun annuncio per il cliente corrente"));
        return;
    }
    common::windowCommands().showListingsOfClient(id);
}

void TFormRicercaClienti::showClientRequests()
{
    const int id = currentClientId();
    if (!id)
        return;
    if (ClientDeletion(common::mainWindowServices().database()).requestCount(id) == 0) {
        prompter().error(windowTitle(),
                         QStringLiteral("Nessuna richiesta per il cliente corrente"));
        return;
    }
    common::windowCommands().showRequestsOfClient(id);
}

void TFormRicercaClienti::showAppointments()
{
    const int id = currentClientId();
    if (id)
        common::windowCommands().listAppointmentsOfClient(id);
}

bool TFormRicercaClienti::closeEditorOf(int clientId)
{
    TFormInsVarClienti *editor = common::findChildForm<TFormInsVarClienti>();
    // With no editor open, or one showing another client, there is nothing to close.
    if (!editor || editor->clientId() != clientId)
        return true;
    // The editor asks about its unsaved changes; kept open, it would write to a client that
    // is gone.
    return editor->close();
}

void TFormRicercaClienti::deleteClient()
{
    const int id = currentClientId();
    if (!id)
        return;
    const QString descr = currentValue("DESCR").toString();
    const QString title = ClientDeletion::caption();
    // Each question defaults to No and shows a warning icon; any No stops the deletion.
    const auto ask = [&title](const QString &text) {
        return prompter().askYesNo(title, text, Reply::No, MessageIcon::Warning);
    };
    if (!ask(ClientDeletion::firstQuestion(descr)))
        return;
    ClientDeletion deletion(common::mainWindowServices().database());
    // The questions about listings and requests are asked only when the client has some.
    if (const int listings = deletion.listingCount(id);
        listings > 0 && !ask(ClientDeletion::listingsQuestion(descr, listings)))
        return;
    if (const int requests = deletion.requestCount(id);
        requests > 0 && !ask(ClientDeletion::requestsQuestion(descr, requests)))
        return;
    // Record windows and the client's editor must close first. If any of them stays open, for
    // example over unsaved changes, nothing is deleted.
    if (!common::windowCommands().closeRecordWindows() || !closeEditorOf(id)) {
        prompter().error(title, QStringLiteral("Una finestra di modifica è rimasta aperta: il "
                                               "cliente non è stato eliminato."));
        return;
    }
    deletion.deleteClient(id);
    // The deleted client is no longer listed, so the reload makes the first row current.
    reloadClients();
    // Both tables count the client's records: recomputed at their next opening.
    if (desk::data::TDataModuleQueryComposte *module = common::mainWindowServices().dataModule()) {
        module->memTableAnnunci().close();
        module->memTableRichieste().close();
    }
}

bool TFormRicercaClienti::canClose()
{
    // The window refuses to close while a draft is being handed to the mail client.
    return !m_handingOver;
}

void TFormRicercaClienti::handToMailClient(const platform::net::MailDraft &draft,
                                           const QStringList &bcc)
{
    // xdg-email may wait until the mail client's window closes: the wait runs off the GUI
    // thread, so that the program keeps painting, and meanwhile this window neither closes
    // nor hands another draft over.
    m_handingOver = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard resets the cursor and the flag when the function returns, so both hold while
    // runInBackground runs.
    const auto done = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        m_handingOver = false;
    });
    common::runInBackground(
        [draft, bcc] { platform::net::MailClientLauncher().compose(draft, bcc); });
}

void TFormRicercaClienti::MenuInviaEMailSMSClick(Medium medium, Rows rows)
{
    // A send asked for while a handover is running is ignored.
    if (m_handingOver)
        return;
    const bool sms = medium == Medium::Sms;
    const bool allShown = rows == Rows::AllShown;
    // For SMS the options are read again, so the route, domain and account are current.
    if (sms)
        m_options = ClientSearchOptions::read(common::mainWindowServices().database());
    using Kind = ClientRecipients::Kind;
    // Example: route 0 gives SmsByMail, route 1 gives SmsByGateway, and route 2 also gives
    // SmsByGateway but fails knownRoute below, so it ends in the error box.
    const Kind kind = !sms                      ? Kind::Email
                      : m_options.smsRoute == 0 ? Kind::SmsByMail
                                                : Kind::SmsByGateway;
    ClientRecipients recipients(kind, m_options.smsDomain);
    const auto contactOf = [this](int row) {
        ClientContact c;
        c.descr = m_model->value(row, QStringLiteral("DESCR")).toString();
        c.email = m_model->value(row, QStringLiteral("EMAIL")).toString();
        for (int p = 0; p < 3; ++p)
            c.phones[p] = m_model->value(row, QStringLiteral("TELEFONO%1").arg(p + 1)).toString();
        // TEL_X_SMS is stored as a number, the one that picks which phone takes SMS.
        c.smsPhone = m_model->value(row, QStringLiteral("TEL_X_SMS")).toInt();
        return c;
    };
    // An unknown route leaves every client without an address.
    const bool knownRoute = !sms || m_options.smsRoute == 0 || m_options.smsRoute == 1;
    if (knownRoute) {
        if (allShown) {
            // fetchAll runs before rowCount is used as the loop's bound.
            m_model->fetchAll();
            for (int row = 0; row < m_model->rowCount(); ++row)
                recipients.add(contactOf(row));
        } else if (grid()->currentIndex().isValid()) {
            recipients.add(contactOf(grid()->currentIndex().row()));
        }
    }
    if (recipients.isEmpty()) {
        // The message depends on the scope (all shown or current) and the medium (SMS or email).
        const QString text =
            allShown ? (sms ? QStringLiteral("Nessun cliente a cui inviare un SMS")
                            : QStringLiteral("Nessun cliente a cui inviare un'Email"))
                     : (sms ? QStringLiteral("Impossibile inviare un SMS al Cliente corrente")
                            : QStringLiteral("Impossibile inviare un'Email al Cliente corrente"));
        prompter().error(windowTitle(), text);
        return;
    }
    if (kind == Kind::SmsByGateway) {
        // The gateway route opens the SMS form with the addresses, the domain and the stored
        // account converted by fromStoredGatewayPassword; no mail draft is made.
        common::windowCommands().openSmsForm(
            recipients.addresses(), m_options.smsDomain,
            common::fromStoredGatewayPassword(m_options.smsAccount));
        return;
    }
    // The draft is built for all shown clients or the current one, with the agency's address.
    const ClientRecipients::Handover mail = recipients.handover(allShown, m_options.agencyEmail);
    handToMailClient(mail.draft, mail.bcc);
    // Clients left out for an invalid address are counted after the draft has been handed over.
    if (recipients.invalidCount() > 0)
        prompter().information(windowTitle(),
                               QStringLiteral("Clienti esclusi per un indirizzo non valido: %1")
                                   .arg(recipients.invalidCount()));
}

} // namespace desk::clients
