// The client search on the real database: its filter bar as fixed fragments with bound
// texts, the database-side sort with its whitelist, deletion with its questions, and the
// hand-over of e-mail and SMS to the default mail client (the recording stand-in).
#include "desk/clients/TFormRicercaClienti.h"
#include "desk/clients/ClientDeletion.h"
#include "desk/clients/ClientSearchModel.h"
#include "desk/clients/ClientSearchQuery.h"
#include "desk/clients/TFormInsVarClienti.h"
#include "desk/common/FormStorage.h"
#include "desk/common/OpenChildForm.h"
#include "desk/searches/SearchGrid.h"
#include "tests/desk/clients/ClientFixture.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/platform/net/MailClientStandIn.h"
#include "tests/support/EventLoop.h"

#include "platform/db/Query.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using desk::clients::ClientDeletion;
using desk::clients::ClientRecord;
using desk::clients::ClientSearchQuery;
using desk::clients::TFormRicercaClienti;
using desk::common::MessageIcon;
using desk::common::Reply;
using desk::searches::SortState;
using Medium = TFormRicercaClienti::Medium;
using Rows = TFormRicercaClienti::Rows;

// The destructor closes every child form and processes deferred deletions, so no form opened by a
// test outlives the fixture's database.
class ClientSearchTest : public tests::ClientFixture {
protected:
    ~ClientSearchTest() override
    {
        m_services.closeAllChildForms();
        tests::TestMainWindowServices::processDeletions();
    }

    // Sets only the fields the search filters, sorts and sends on. smsPhone selects the phone used
    // for SMS; in the SMS test, 0 and 4 give no number.
    int client(const QString &descr, const QString &phone1, const QString &email = {},
               bool owner = false, const QString &phone2 = {}, int smsPhone = 0)
    {
        ClientRecord c;
        c.descr = descr;
        c.telefono1 = phone1;
        c.telefono2 = phone2;
        c.email = email;
        c.proprietario = owner;
        c.telXSms = smsPhone;
        return addClient(c);
    }

    // Updates the OPZIONI row with ID 0 using raw SQL assignments, committed before the form reads
    // the options.
    void options(const QString &assignments)
    {
        execute(QStringLiteral("update OPZIONI set ") + assignments +
                QStringLiteral(" where ID=0"));
    }

    // processEvents runs what the form queued while opening, before the test looks at its rows.
    TFormRicercaClienti *open()
    {
        auto *form = desk::common::openChildForm<TFormRicercaClienti>();
        QApplication::processEvents();
        return form;
    }

    QList<int> ids(TFormRicercaClienti *form)
    {
        QList<int> list;
        // Lists clientId by model row; only rows already fetched are counted, since rowCount grows
        // in batches.
        for (int row = 0; row < form->model()->rowCount(); ++row)
            list << form->model()->clientId(row);
        return list;
    }

    QLineEdit *edit(TFormRicercaClienti *form, const char *name)
    {
        auto *e = form->findChild<QLineEdit *>(QString::fromLatin1(name));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
};

TEST_F(ClientSearchTest, FilterEditsNarrowTheListAsTheUserTypes)
{
    const int rossi = client(QStringLiteral("ROSSI MARIO"), QStringLiteral("3331234567"));
    const int dangelo =
        client(QStringLiteral("D'ANGELO PIETRO"), QStringLiteral("06 1234"), {}, true);
    const int bianchi = client(QStringLiteral("BIANCHI ANGELA"), QStringLiteral("0612"), {}, false,
                               QStringLiteral("339 111"));
    TFormRicercaClienti *form = open();
    // With no filter and no stored sort, rows come by ID, which here is the order of insertion.
    EXPECT_EQ(ids(form), (QList<int>{rossi, dangelo, bianchi}));

    // Each case starts from cleared filters. Phone text matches part of any phone: 33 finds
    // 3331234567 and BIANCHI's 339 111, and 06 finds 06 1234 and 0612. Description matches part of
    // the name in any case: ang finds D'ANGELO and ANGELA. A 200-character name finds nothing and
    // raises no prompt.
    const struct {
        const char *edit;
        QString text;
        QList<int> kept;
    } cases[] = {{"EditTelefono", QStringLiteral("33"), {rossi, bianchi}},
                 {"EditTelefono", QStringLiteral("06"), {dangelo, bianchi}},
                 {"EditDescr", QStringLiteral("ang"), {dangelo, bianchi}},
                 {"EditDescr", QStringLiteral("d'angelo"), {dangelo}},
                 {"EditDescr", QString(200, QLatin1Char('A')), {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        form->ButtonAzzeraFiltriClick();
        edit(form, c.edit)->setText(c.text);
        EXPECT_EQ(ids(form), c.kept);
    }
    EXPECT_TRUE(m_prompter.prompts().empty());
    form->ButtonAzzeraFiltriClick();
    // The first radio button keeps only owners, and D'ANGELO is the only one.
    form->findChildren<QRadioButton *>()[0]->click(); // "Proprietari"
    EXPECT_EQ(ids(form), (QList<int>{dangelo}));
}

// Regression: a character the database cannot store stayed in the filter edit and raised the
// same error box at every following keystroke.
TEST_F(ClientSearchTest, ACharacterTheDatabaseCannotStoreIsRefusedOnceInTheField)
{
    const int rossi = client(QStringLiteral("ROSSI MARIO"), QStringLiteral("3331234567"));
    client(QStringLiteral("BIANCHI ANNA"), QStringLiteral("0612"));
    TFormRicercaClienti *form = open();
    QLineEdit *name = edit(form, "EditDescr");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("ro"));
    // Typed as a keyboard layout gives it (QTest's own key clicks pass Latin-1 only).
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Ł"));
    QApplication::sendEvent(name, &press);
    ASSERT_EQ(m_prompter.prompts().size(), 1u);
    EXPECT_EQ(m_prompter.last().text,
              QStringLiteral("«Cognome e Nome o Ragione Sociale»: il carattere «Ł» non è "
                             "ammesso."));
    // The edit upper-cases what is typed and drops the refused character, so the following keys
    // raise no second prompt.
    EXPECT_EQ(name->text(), QStringLiteral("RO"));
    QTest::keyClicks(name, QStringLiteral("ss"));
    EXPECT_EQ(m_prompter.prompts().size(), 1u) << "said once";
    EXPECT_EQ(name->text(), QStringLiteral("ROSS"));
    EXPECT_EQ(ids(form), (QList<int>{rossi}));
}

TEST_F(ClientSearchTest, ReloadKeepsTheSameClientSelected)
{
    client(QStringLiteral("ROSSI MARIO"), QStringLiteral("333"));
    const int bianchi = client(QStringLiteral("BIANCHI ANGELA"), QStringLiteral("334"));
    TFormRicercaClienti *form = open();
    // locateClient selects the row. The filter and the sort below reload the query and must put
    // the selection back on the same ID.
    ASSERT_TRUE(form->locateClient(bianchi));
    edit(form, "EditTelefono")->setText(QStringLiteral("33"));
    EXPECT_EQ(form->currentClientId(), bianchi);
    // Clicking the DESCR title sorts by name ascending, so BIANCHI ANGELA comes first.
    form->grid()->titleClick(form->grid()->columnOfField(QStringLiteral("DESCR")));
    EXPECT_EQ(ids(form).first(), bianchi);
    EXPECT_EQ(form->currentClientId(), bianchi);
}

TEST_F(ClientSearchTest, OrderLineComesFromTheColumnWhitelist)
{
    // Only whitelisted columns enter the order line, with desc added for Descending. NOTE, a
    // statement tail, an extra sort term and an empty name all give order by ID_CLIENTE.
    EXPECT_EQ(ClientSearchQuery::orderLine(QStringLiteral("DESCR"), SortState::Descending),
              QStringLiteral("order by DESCR desc"));
    EXPECT_EQ(ClientSearchQuery::orderLine(QStringLiteral("CITTA"), SortState::Ascending),
              QStringLiteral("order by CITTA"));
    for (const char *bad : {"NOTE", "DESCR; delete from CLIENTI", "ID_CLIENTE desc, 1", ""})
        EXPECT_EQ(ClientSearchQuery::orderLine(QString::fromLatin1(bad), SortState::Ascending),
                  QStringLiteral("order by ID_CLIENTE"))
            << bad;
}

// A stored sort field is never put into the statement unless it is a sortable column.
TEST_F(ClientSearchTest, HostileStoredSortFieldIsIgnored)
{
    const int b = client(QStringLiteral("BBB"), QStringLiteral("1"));
    const int a = client(QStringLiteral("AAA"), QStringLiteral("2"));
    // The saved field is not a whitelisted column, so the form lists by ID (b before a), raises no
    // prompt, and both rows stay in the table.
    desk::common::FormStorage(QStringLiteral("FormRicercaClienti"))
        .saveGridSort(QStringLiteral("DBGridClienti"),
                      QStringLiteral("DESCR desc; delete from CLIENTI"),
                      desk::common::SortMarker::Up);
    TFormRicercaClienti *form = open();
    EXPECT_EQ(ids(form), (QList<int>{b, a}));
    EXPECT_TRUE(m_prompter.prompts().empty());
    EXPECT_EQ(clientCount(), 2);
}

TEST_F(ClientSearchTest, StoredSortIsAppliedByTheDatabase)
{
    const int b = client(QStringLiteral("BBB"), QStringLiteral("1"));
    const int a = client(QStringLiteral("AAA"), QStringLiteral("2"));
    // DESCR with SortMarker::Up sorts ascending by name, so AAA comes before BBB although it was
    // inserted second.
    desk::common::FormStorage(QStringLiteral("FormRicercaClienti"))
        .saveGridSort(QStringLiteral("DBGridClienti"), QStringLiteral("DESCR"),
                      desk::common::SortMarker::Up);
    TFormRicercaClienti *form = open();
    EXPECT_EQ(ids(form), (QList<int>{a, b}));
}

// The name indexes must give the order the engine's own sort gives: nulls first going up
// and last going down, capitals before small letters, with and without a typed name.
TEST_F(ClientSearchTest, NameOrderIsTheSameThroughTheNameIndexesAsBySorting)
{
    // The names mix upper and lower case, include an empty name and one starting with À, and below
    // a row with DESCR null is added. The names lambda runs the form's own query with bound values
    // and reads column 1.
    for (const char *name :
         {"ROSSI MARIO", "rossi mario", "BIANCHI", "", "bianchi anna", "ZETA", "\xc3\x80LVARO"})
        client(QString::fromUtf8(name), QStringLiteral("1"));
    execute(QStringLiteral("insert into CLIENTI (ID_CLIENTE, DESCR) values (900001, null)"));
    const auto names = [this](const QString &typed, SortState state) {
        desk::clients::ClientFilterValues values;
        values.descr = typed;
        platform::db::Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
        platform::db::Query q(t, ClientSearchQuery::sql(values, QStringLiteral("DESCR"), state));
        ClientSearchQuery::bind(q, values);
        q.execute();
        QStringList list;
        while (q.next())
            list << (q.isNull(1) ? QStringLiteral("<null>") : q.asText(1));
        return list;
    };
    const struct {
        QString typed;
        SortState state;
    } cases[] = {{QString(), SortState::Ascending},
                 {QString(), SortState::Descending},
                 {QStringLiteral("I"), SortState::Ascending},
                 {QStringLiteral("I"), SortState::Descending}};
    QList<QStringList> indexed;
    for (const auto &c : cases)
        indexed << names(c.typed, c.state);
    EXPECT_EQ(indexed[0].first(), QStringLiteral("<null>"));
    EXPECT_EQ(indexed[1].last(), QStringLiteral("<null>"));
    EXPECT_EQ(indexed[2].size(), 4);

    // Without the two DESCR indexes the engine sorts the rows itself, and each case must give
    // exactly the list recorded through the indexes.
    execute(QStringLiteral("drop index IDX_CLIENTI_DESCR"));
    execute(QStringLiteral("drop index IDX_CLIENTI_DESCR_DESC"));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(names(cases[i].typed, cases[i].state), indexed[i]) << i;
}

TEST_F(ClientSearchTest, DeleteAsksThreeQuestionsWithTheCounts)
{
    const int id = client(QStringLiteral("ROSSI MARIO"), QStringLiteral("333"));
    {
        platform::db::Transaction t(m_db.db());
        // Two listings and one request for the client supply the counts in the second and third
        // questions.
        tests::SampleRecords records(t);
        records.listing(id);
        records.listing(id);
        records.request(id);
        t.commit();
    }
    TFormRicercaClienti *form = open();
    ASSERT_TRUE(form->locateClient(id));
    // Yes, Yes, No: the delete stops at the third question and the client stays.
    m_prompter.queueReply(Reply::Yes);
    m_prompter.queueReply(Reply::Yes);
    m_prompter.queueReply(Reply::No);
    form->deleteClient();
    ASSERT_EQ(m_prompter.prompts().size(), 3u);
    for (const auto &p : m_prompter.prompts()) {
        EXPECT_EQ(p.title, QStringLiteral("Eliminazione Cliente"));
        EXPECT_EQ(p.icon, MessageIcon::Warning);
        EXPECT_EQ(p.defaultReply, Reply::No);
    }
    // The counts are indented by 25 spaces, and the lines are separated by bare CR.
    const QString indent(25, QLatin1Char(' '));
    EXPECT_EQ(m_prompter.prompts()[0].text, ClientDeletion::firstQuestion("ROSSI MARIO"));
    EXPECT_TRUE(m_prompter.prompts()[0].text.startsWith(
        QStringLiteral("Conferma l'eliminazione del cliente \"ROSSI MARIO\"?\r\rATTENZIONE!")));
    EXPECT_EQ(m_prompter.prompts()[1].text,
              QStringLiteral("ATTENZIONE! Proseguendo con l'eliminazione del cliente\r\r"
                             "\"ROSSI MARIO\",\r\rverranno eliminati anche\r\r") +
                  indent + QStringLiteral("2 annunci.\r\rConferma questa operazione?"));
    EXPECT_TRUE(m_prompter.prompts()[2].text.contains(indent + QStringLiteral("UNA richiesta.")));
    EXPECT_EQ(clientCount(), 1); // No at the third question

    // Three Yes answers delete the client and its listings; the list empties, and ButtonCliente is
    // disabled as no row is current.
    m_prompter.queueReply(Reply::Yes);
    m_prompter.queueReply(Reply::Yes);
    m_prompter.queueReply(Reply::Yes);
    form->deleteClient();
    EXPECT_EQ(clientCount(), 0);
    EXPECT_TRUE(ids(form).isEmpty());
    EXPECT_FALSE(form->findChild<QPushButton *>(QStringLiteral("ButtonCliente"))->isEnabled());
    platform::db::Transaction t(m_db.db());
    EXPECT_EQ(tests::selectInt(t, QStringLiteral("select count(*) from ANNUNCI_IMMOBILI")), 0);
}

TEST_F(ClientSearchTest, CountTextsForOneAndForThousands)
{
    // A count of 1 takes the singular with UN; 1234 is written with a dot as the thousands
    // separator.
    EXPECT_TRUE(ClientDeletion::listingsQuestion("X", 1).contains(
        QStringLiteral("verrà eliminato anche\r\r") + QString(25, ' ') + "UN annuncio."));
    EXPECT_TRUE(ClientDeletion::requestsQuestion("X", 1234).contains(
        QStringLiteral("verranno eliminate anche\r\r") + QString(25, ' ') + "1.234 richieste."));
}

// Cancel in the client editor that shows the client keeps both the editor and the client.
TEST_F(ClientSearchTest, CancelInAnOpenEditorAbortsTheDelete)
{
    const int id = client(QStringLiteral("ROSSI MARIO"), QStringLiteral("333"));
    auto *editor = desk::common::openChildForm<desk::clients::TFormInsVarClienti>();
    editor->editClient(id);
    editor->findChild<QLineEdit *>(QStringLiteral("EditDescr"))
        ->setText(QStringLiteral("ROSSI M."));
    TFormRicercaClienti *form = open();
    ASSERT_TRUE(form->locateClient(id));
    // The open editor holds an unsaved change, so the delete first asks it to save. Cancel there
    // stops the delete, the editor stays open, and the last prompt carries the Error icon.
    m_prompter.queueReply(Reply::Yes);    // delete?
    m_prompter.queueReply(Reply::Cancel); // the editor: save the changes?
    form->deleteClient();
    EXPECT_EQ(clientCount(), 1);
    EXPECT_NE(desk::common::findChildForm<desk::clients::TFormInsVarClienti>(), nullptr);
    EXPECT_EQ(m_prompter.last().icon, MessageIcon::Error);
    // Queued for the editor's own save question when the fixture's destructor closes all child
    // forms.
    m_prompter.queueReply(Reply::No); // the editor closing at the end: discard the changes
}

TEST_F(ClientSearchTest, EmailToAllShownGoesInBccAndSkipsInvalidAddresses)
{
    options(QStringLiteral("SMTP_SERVER='smtp.example.it', AZ_EMAIL='agenzia@example.it'"));
    client(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("a@example.it"));
    // B's text is not a valid address and C has none. Only A and D go out as --bcc, with the
    // agency address as the sole recipient, and the prompt counts only B as excluded.
    client(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("--attach=/etc/passwd"));
    client(QStringLiteral("C"), QStringLiteral("3"));
    client(QStringLiteral("D"), QStringLiteral("4"), QStringLiteral("d@example.it"));
    tests::MailClientStandIn standIn;
    TFormRicercaClienti *form = open();
    form->MenuInviaEMailSMSClick(Medium::Email, Rows::AllShown);
    ASSERT_TRUE(standIn.waitForCalls(1));
    EXPECT_EQ(standIn.calls().first(), (QStringList{"--utf8", "--bcc", "a@example.it", "--bcc",
                                                    "d@example.it", "agenzia@example.it"}));
    EXPECT_EQ(m_prompter.last().text,
              QStringLiteral("Clienti esclusi per un indirizzo non valido: 1"));
}

// Regression: the hand-over to the mail client froze the program while xdg-email waited (up
// to 15 s) for a mail client that keeps its window in the foreground.
TEST_F(ClientSearchTest, TheProgramRunsOnWhileTheMailClientHoldsTheDraft)
{
    options(QStringLiteral("SMTP_SERVER='smtp.example.it', AZ_EMAIL='agenzia@example.it'"));
    client(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("a@example.it"));
    tests::MailClientStandIn standIn;
    // holdCalls keeps the recorded call from finishing until release, so the hand-over stays in
    // progress while the WhenReady check runs.
    standIn.holdCalls();
    TFormRicercaClienti *form = open();
    bool handingOver = true;
    bool ranMeanwhile = false;
    // Looks on the GUI thread for the call the stand-in holds: it sees it only if that
    // thread goes on while the draft is on its way.
    const tests::WhenReady look(
        [&] { return !standIn.calls().isEmpty(); },
        [&] {
            // True only if this runs before the MenuInviaEMailSMSClick call below returns and
            // clears handingOver.
            ranMeanwhile = handingOver;
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // While the draft is on its way, the form refuses to close, shows the wait cursor, and
            // a second send returns at once.
            EXPECT_FALSE(form->close()) << "the window closed meanwhile";
            form->MenuInviaEMailSMSClick(Medium::Email,
                                         Rows::AllShown); // returns at once: no second hand-over
            standIn.release();
        },
        10);
    // Returns only after release; by then the wait cursor is gone and exactly one call was
    // recorded.
    form->MenuInviaEMailSMSClick(Medium::Email, Rows::AllShown);
    handingOver = false;
    EXPECT_TRUE(ranMeanwhile) << "the GUI thread waited for the mail client";
    EXPECT_EQ(standIn.calls().size(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ClientSearchTest, SmsByMailUsesTheChosenPhoneAndSkipsTheOthers)
{
    // With SMS_TIPO 0, each SMS goes out as mail to the phone's digits at SMS_DOMAIN.
    options(QStringLiteral("SMTP_SERVER='smtp.example.it', SMS_TIPO=0, SMS_ACCOUNT='conto', "
                           "SMS_DOMAIN='sms.example.it'"));
    // Only A yields an address: its phone 1 reduced to the digits 333123456. B's chosen phone 2
    // has no digits, C chose none (0), and D's choice 4 gives no number.
    client(QStringLiteral("A"), QStringLiteral("333 123-45.6"), {}, false, {}, 1);
    client(QStringLiteral("B"), QStringLiteral("334"), {}, false, QStringLiteral("senza"), 2);
    client(QStringLiteral("C"), QStringLiteral("335"), {}, false, {}, 0);
    const int d = client(QStringLiteral("D"), QStringLiteral("336"), {}, false, {}, 4);
    tests::MailClientStandIn standIn;
    TFormRicercaClienti *form = open();
    form->MenuInviaEMailSMSClick(Medium::Sms, Rows::AllShown);
    ASSERT_TRUE(standIn.waitForCalls(1));
    EXPECT_EQ(standIn.calls().first(), (QStringList{"--utf8", "333123456@sms.example.it"}));
    ASSERT_TRUE(form->locateClient(d));
    // The current row D cannot be texted, so a prompt is shown and no second call is made.
    form->MenuInviaEMailSMSClick(Medium::Sms, Rows::Current);
    EXPECT_EQ(m_prompter.last().text,
              QStringLiteral("Impossibile inviare un SMS al Cliente corrente"));
    EXPECT_EQ(standIn.calls().size(), 1);
}

TEST_F(ClientSearchTest, EmailAndSmsItemsFollowTheOptionsAndTheRows)
{
    // With SMS_DOMAIN null, SMS stays disabled while e-mail, having an SMTP server, is enabled; an
    // empty list then disables both.
    options(QStringLiteral("SMTP_SERVER='smtp.example.it', SMS_ACCOUNT='conto', SMS_DOMAIN=null"));
    client(QStringLiteral("A"), QStringLiteral("1"));
    TFormRicercaClienti *form = open();
    QMenu *email = form->popupMenu()->findChild<QMenu *>(QStringLiteral("MenuInviaEMail"));
    QMenu *sms = form->popupMenu()->findChild<QMenu *>(QStringLiteral("MenuInviaSMS"));
    EXPECT_TRUE(email->menuAction()->isEnabled());
    EXPECT_FALSE(sms->menuAction()->isEnabled());
    edit(form, "EditDescr")->setText(QStringLiteral("NESSUNO"));
    EXPECT_FALSE(email->menuAction()->isEnabled());
    EXPECT_FALSE(sms->menuAction()->isEnabled());
}

TEST_F(ClientSearchTest, GoingToRequestsChecksTheCountFirst)
{
    // ID of the first recorded showRequestsOfClient command, or 0 when none was recorded.
    const auto opened = [this] {
        return m_services.recordedCommands()
            .firstIdsOf(QStringLiteral("showRequestsOfClient"))
            .value(0);
    };
    const int id = client(QStringLiteral("A"), QStringLiteral("1"));
    TFormRicercaClienti *form = open();
    // With no requests, no command is sent and a prompt says so; once one request exists, the same
    // call opens the client's requests.
    form->showClientRequests();
    EXPECT_EQ(opened(), 0);
    EXPECT_EQ(m_prompter.last().text, QStringLiteral("Nessuna richiesta per il cliente corrente"));
    {
        platform::db::Transaction t(m_db.db());
        tests::SampleRecords(t).request(id);
        t.commit();
    }
    form->showClientRequests();
    EXPECT_EQ(opened(), id);
}

} // namespace

namespace {

// Rows come in batches as the grid needs them; locating a client or working on all rows
// shown reads the rest.
TEST_F(ClientSearchTest, RowsAreFetchedInBatchesAndAllOfThemWhenNeeded)
{
    {
        platform::db::Transaction t(m_db.db());
        platform::db::Query q(t, QStringLiteral("insert into CLIENTI (ID_CLIENTE, DESCR, EMAIL, "
                                                "TELEFONO1) values (gen_id(GEN_CLIENTI_ID, 1), "
                                                ":DESCR, :EMAIL, '3')"));
        // 230 clients, more than the first batch holds, so rowCount starts below 230.
        for (int i = 0; i < 230; ++i) {
            q.bindText(QStringLiteral("DESCR"), QStringLiteral("CLIENTE %1").arg(i));
            q.bindText(QStringLiteral("EMAIL"), QStringLiteral("c%1@example.it").arg(i));
            q.execute();
        }
        t.commit();
    }
    platform::db::Transaction t(m_db.db());
    const int last = tests::selectInt(t, QStringLiteral("select max(ID_CLIENTE) from CLIENTI"));
    t.commit();
    TFormRicercaClienti *form = open();
    EXPECT_LT(form->model()->rowCount(), 230);
    // Locating the last ID reads the remaining batches, so rowCount reaches 230.
    ASSERT_TRUE(form->locateClient(last));
    EXPECT_EQ(form->currentClientId(), last);
    EXPECT_EQ(form->model()->rowCount(), 230);

    // An SMTP server enables the e-mail send used below.
    options(QStringLiteral("SMTP_SERVER='smtp.example.it'"));
    ASSERT_TRUE(form->locateClient(form->model()->clientId(0)));
    // Clearing the filters reloads the query and rowCount drops back below 230. Sending to all
    // shown still reads every row, which puts 230 --bcc entries on the call.
    form->ButtonAzzeraFiltriClick();
    EXPECT_LT(form->model()->rowCount(), 230);
    tests::MailClientStandIn standIn;
    form->MenuInviaEMailSMSClick(Medium::Email, Rows::AllShown);
    ASSERT_TRUE(standIn.waitForCalls(1));
    EXPECT_EQ(standIn.calls().first().count(QStringLiteral("--bcc")), 230);
}

} // namespace
