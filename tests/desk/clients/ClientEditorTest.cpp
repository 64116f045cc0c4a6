/*
 * Drives the client insert and edit form on a test database through ClientFixture. Each test opens
 * the form with open(), fills named child widgets, clicks "ButtonConferma" or sends keys, then
 * checks the prompts recorded by the scripted prompter and the rows in CLIENTI. Replies are queued
 * before the action whose prompt consumes them. The cases cover validation refusals with red
 * labels and focus, the modified flag and the closing question, the SMS boxes stored as TEL_X_SMS,
 * duplicate checks run when focus leaves a field, and the order in which registered
 * ClientSaveReceivers are told of a save.
 */
#include "desk/clients/TFormInsVarClienti.h"
#include "desk/common/ClientSaveReceivers.h"
#include "desk/common/OpenChildForm.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/clients/ClientFixture.h"
#include "tests/support/EventLoop.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using desk::clients::ClientRecord;
using desk::clients::TFormInsVarClienti;
using desk::common::ClientSaveNotice;
using desk::common::ClientSaveReceiver;
using desk::common::ClientSaveReceivers;
using desk::common::MessageIcon;
using desk::common::Reply;
using platform::db::Transaction;

// Expected prompt texts are compared whole with what the prompter recorded, so any change to the
// form's wording must be made here too.
const QString kDuplicateDescr =
    QStringLiteral("Esiste un altro cliente con una descrizione simile. Si prega di controllare "
                   "il valore immesso per evitare duplicazioni");
const QString kNotUnique = QStringLiteral("Il numero di telefono immesso non è univoco. Si prega "
                                          "di controllare il valore immesso per evitare "
                                          "duplicazioni");
const QString kMissing = QStringLiteral("Inserire almeno uno fra i campi evidenziati in ROSSO");
const QString kInserted = QStringLiteral("Il cliente è stato inserito correttamente. Procedere "
                                         "con un nuovo inserimento?");
const QString kModified = QStringLiteral("Campi modificati. Salvare i dati immessi?");

class ClientEditorTest : public tests::ClientFixture {
public:
    // Id 0 opens an empty new-client form; any other id loads that client. The form is kept in
    // m_form, which every helper below searches.
    TFormInsVarClienti *open(int clientId = 0)
    {
        auto *form = desk::common::openChildForm<TFormInsVarClienti>();
        form->editClient(clientId);
        m_form = form;
        return form;
    }

    // Looks the widget up by object name in the current form; a wrong name is reported with that
    // name, and the test goes on.
    template <typename W = QLineEdit> W *child(const char *name)
    {
        W *widget = m_form->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void type(const char *field, const QString &text) { child(field)->setText(text); }
    void confirm() { child<QPushButton>("ButtonConferma")->click(); }
    // Red WindowText on a label's palette is how the form marks a field it refused; any other
    // colour counts as not red.
    bool isRed(const char *label)
    {
        return child<QLabel>(label)->palette().color(QPalette::WindowText) == QColor(Qt::red);
    }
    // A closed form is deleted later, so pending deletions are run first; otherwise m_form would
    // still point at a closed form.
    bool formGone()
    {
        tests::TestMainWindowServices::processDeletions();
        return m_form.isNull();
    }

    // QPointer turns null when the form is destroyed, which is what formGone reads.
    QPointer<TFormInsVarClienti> m_form;
};

// A phone alone is enough to save. Answering Yes to the next-client question leaves the same form
// empty, with id 0 and unmodified; answering No to the same question after the second save closes
// it.
TEST_F(ClientEditorTest, NewClientWithOnlyAPhoneIsSavedAndTheNextOneOffered)
{
    open();
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Inserimento Clienti"));
    type("EditTelefono1", QStringLiteral("049 123456"));
    m_prompter.queueReply(Reply::Yes);
    confirm();
    EXPECT_EQ(m_prompter.last().text, kInserted);
    EXPECT_EQ(m_prompter.last().icon, MessageIcon::Information);
    EXPECT_EQ(m_prompter.last().defaultReply, Reply::No);
    EXPECT_EQ(clientCount(), 1);
    // Yes: the form stays, empty, for the next client.
    ASSERT_FALSE(formGone());
    EXPECT_EQ(m_form->clientId(), 0);
    EXPECT_TRUE(child("EditTelefono1")->text().isEmpty());
    EXPECT_FALSE(m_form->isModified());

    type("EditEmail", QStringLiteral("nuovo@esempio.it"));
    m_prompter.queueReply(Reply::No);
    confirm();
    EXPECT_EQ(clientCount(), 2);
    EXPECT_TRUE(formGone());
}

// One refused save: the fields typed as object name and text, the exact error text, the labels
// that must be red (every other checked label must not be), and the widget that must end up with
// focus.
struct RefusalCase {
    const char *name;
    std::vector<std::pair<const char *, QString>> typed;
    QString message;
    std::vector<const char *> redLabels;
    const char *focus;
};

// The existing client is the reference for the duplicate cases: "BIANCHI" is contained in "BIANCHI
// GIUSEPPE"; "02 765 43 21" has the same digits as "02-7654321", so the third phone box is refused
// and focused; "@BIANCHI.IT" matches the stored e-mail in another case.
TEST_F(ClientEditorTest, RefusedSavesStoreNothingTable)
{
    const int existing = addClient(QStringLiteral("BIANCHI GIUSEPPE"), QStringLiteral("02-7654321"),
                                   QStringLiteral("giuseppe@bianchi.it"));
    ASSERT_GT(existing, 0);
    const std::vector<RefusalCase> cases = {
        {"nothing typed", {}, kMissing, {"LabelDescr", "LabelTelefoni", "LabelEmail"}, "EditDescr"},
        {"a name but no contact",
         {{"EditDescr", QStringLiteral("VERDI")}},
         kMissing,
         {"LabelTelefoni", "LabelEmail"},
         "EditTelefono1"},
        {"name contained in another",
         {{"EditDescr", QStringLiteral("BIANCHI")}, {"EditTelefono1", QStringLiteral("1")}},
         kDuplicateDescr,
         {"LabelDescr"},
         "EditDescr"},
        {"phone digits in another client, third box",
         {{"EditTelefono1", QStringLiteral("0444")},
          {"EditTelefono3", QStringLiteral("02 765 43 21")}},
         kNotUnique,
         {"LabelTelefoni"},
         "EditTelefono3"},
        {"e-mail without at sign",
         {{"EditEmail", QStringLiteral("giuseppe.bianchi.it")}},
         QStringLiteral("EMail non accettabile"),
         {"LabelEmail"},
         "EditEmail"},
        {"e-mail contained in another",
         {{"EditEmail", QStringLiteral("@BIANCHI.IT")}},
         QStringLiteral("Esiste un altro cliente con una EMail simile. Si prega di controllare "
                        "il valore immesso per evitare duplicazioni"),
         {"LabelEmail"},
         "EditEmail"},
        {"text outside the code page",
         {{"EditTelefono1", QStringLiteral("0444")}, {"EditReferente", QStringLiteral("Łukasz")}},
         QStringLiteral("«Referente»: il carattere «Ł» non è ammesso."),
         {"LabelReferente"},
         "EditReferente"},
    };
    // Each case checks QApplication::focusWidget, so the main window is made active before the
    // loop.
    ASSERT_TRUE(m_services.activate());
    // Only the existing client may be in CLIENTI after each pass, so clientCount must stay at 1.
    for (const RefusalCase &c : cases) {
        open();
        for (const auto &[field, text] : c.typed)
            type(field, text);
        confirm();
        EXPECT_EQ(m_prompter.last().text, c.message) << c.name;
        EXPECT_EQ(m_prompter.last().icon, MessageIcon::Error) << c.name;
        EXPECT_EQ(m_prompter.last().title, QStringLiteral("Inserimento Clienti")) << c.name;
        // All four labels are checked on every pass, so a refusal must clear the red left on
        // labels by earlier passes as well as set its own.
        for (const char *label : {"LabelDescr", "LabelTelefoni", "LabelEmail", "LabelReferente"}) {
            const bool expected =
                std::find_if(c.redLabels.begin(), c.redLabels.end(), [&](const char *l) {
                    return QByteArray(l) == label;
                }) != c.redLabels.end();
            EXPECT_EQ(isRed(label), expected) << c.name << ": " << label;
        }
        EXPECT_EQ(QApplication::focusWidget(), child(c.focus)) << c.name;
        EXPECT_EQ(clientCount(), 1) << c.name;
        // A refusal keeps what was typed as unsaved changes; only the case that typed nothing may
        // be unmodified.
        EXPECT_TRUE(m_form->isModified() || c.typed.empty()) << c.name;
    }
    m_form->editClient(0); // nothing left to ask about
}

// Stored values come back in the widgets: telXSms 2 checks only the second SMS box, and the
// lower-case description shows in capitals. Saving an existing client closes the form with no
// question and stores the upper-case description.
TEST_F(ClientEditorTest, EditingLoadsEveryFieldAndTheClientIsNotItsOwnDuplicate)
{
    ClientRecord client;
    client.descr = QStringLiteral("rossi mario");
    client.telefono2 = QStringLiteral("333-1234567");
    client.telXSms = 2;
    client.email = QStringLiteral("mario@rossi.it");
    client.cap = QStringLiteral("35100");
    client.note = QStringLiteral("cliente storico");
    client.proprietario = true;
    const int id = addClient(client);
    // A second client gives the duplicate check another row to compare with, so a save that found
    // the client itself would be refused.
    addClient(QStringLiteral("ALTRO"), QStringLiteral("1"));

    open(id);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Modifica Cliente"));
    EXPECT_EQ(m_form->clientId(), id);
    // An upper-case edit shows its column in capitals.
    EXPECT_EQ(child("EditDescr")->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(child("EditTelefono2")->text(), client.telefono2);
    EXPECT_TRUE(child<QCheckBox>("EditSMS2")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("EditSMS1")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("EditProprietario")->isChecked());
    EXPECT_EQ(child<QPlainTextEdit>("EditNote")->toPlainText(), client.note);
    EXPECT_FALSE(m_form->isModified());

    type("EditIndirizzo", QStringLiteral("Via Roma 1"));
    confirm(); // an existing client: saved and closed, no question
    EXPECT_TRUE(m_prompter.prompts().empty());
    EXPECT_TRUE(formGone());
    const ClientRecord stored = *storedClient(id);
    EXPECT_EQ(stored.descr, QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(stored.indirizzo, QStringLiteral("Via Roma 1"));
    EXPECT_EQ(stored.telXSms, 2);
    EXPECT_EQ(clientCount(), 2);
}

// The row is deleted behind the open form. Saving reports it, stores nothing, and keeps the form
// with its typed text and modified flag.
TEST_F(ClientEditorTest, ClientDeletedMeanwhileIsReportedAndNothingStored)
{
    const int id = addClient(QStringLiteral("ROSSI"), QStringLiteral("049 1"));
    open(id);
    type("EditDescr", QStringLiteral("ROSSI MARIO"));
    execute(QStringLiteral("delete from CLIENTI where ID_CLIENTE=%1").arg(id));
    confirm();
    EXPECT_TRUE(m_prompter.last().text.startsWith(QStringLiteral("Il cliente non esiste più")));
    EXPECT_EQ(clientCount(), 0);
    ASSERT_FALSE(formGone());
    EXPECT_EQ(child("EditDescr")->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_TRUE(m_form->isModified());
    m_form->editClient(0);
}

// The trigger raises a database exception on inserting one e-mail, so the save fails inside its
// transaction. The message carries the exception text, nothing is stored, and the form stays new
// with its text. A different e-mail then saves exactly one row.
TEST_F(ClientEditorTest, FailureMidSaveStoresNothingAndKeepsTheTypedClient)
{
    execute(QStringLiteral("create exception ZELK_TEST_GUASTO 'guasto simulato'"));
    execute(QStringLiteral("create trigger CLIENTI_GUASTO for CLIENTI after insert as begin "
                           "if (NEW.EMAIL = 'guasto@esempio.it') then exception "
                           "ZELK_TEST_GUASTO; end"));
    open();
    type("EditDescr", QStringLiteral("VERDI ANNA"));
    type("EditEmail", QStringLiteral("guasto@esempio.it"));
    confirm();
    EXPECT_TRUE(m_prompter.last().text.startsWith(
        QStringLiteral("Il cliente non è stato salvato: nessun dato è stato memorizzato.")));
    EXPECT_TRUE(m_prompter.last().text.contains(QStringLiteral("guasto simulato")));
    EXPECT_EQ(clientCount(), 0);
    ASSERT_FALSE(formGone());
    EXPECT_EQ(m_form->clientId(), 0);
    EXPECT_EQ(child("EditDescr")->text(), QStringLiteral("VERDI ANNA"));
    EXPECT_TRUE(m_form->isModified());

    // The same form saves once the cause is gone, and only that row is stored.
    type("EditEmail", QStringLiteral("anna@verdi.it"));
    m_prompter.queueReply(Reply::No);
    confirm();
    EXPECT_EQ(m_prompter.last().text, kInserted);
    EXPECT_EQ(clientCount(), 1);
}

// Checking the second box unchecks the first; TEL_X_SMS stores the number of the checked box, here
// 2.
TEST_F(ClientEditorTest, OneSmsBoxAtATime)
{
    open();
    type("EditTelefono1", QStringLiteral("333 1"));
    type("EditTelefono2", QStringLiteral("333 2"));
    child<QCheckBox>("EditSMS1")->click();
    child<QCheckBox>("EditSMS2")->click();
    EXPECT_FALSE(child<QCheckBox>("EditSMS1")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("EditSMS2")->isChecked());
    m_prompter.queueReply(Reply::No);
    confirm();
    // The stored value is read back in a transaction of its own on the fixture's database.
    Transaction t(m_db.db());
    EXPECT_EQ(platform::db::selectValue(t, QStringLiteral("select TEL_X_SMS from CLIENTI")).toInt(),
              2);
}

// A double click on the SMS label clears every box, and a client with no box checked is stored
// with TEL_X_SMS 0.
TEST_F(ClientEditorTest, DoubleClickOnSmsLabelUnchecksTheBoxes)
{
    open();
    type("EditTelefono3", QStringLiteral("333 3"));
    child<QCheckBox>("EditSMS3")->click();
    QTest::mouseDClick(child<QLabel>("LabelSMS"), Qt::LeftButton);
    for (const char *box : {"EditSMS1", "EditSMS2", "EditSMS3"})
        EXPECT_FALSE(child<QCheckBox>(box)->isChecked()) << box;
    m_prompter.queueReply(Reply::No);
    confirm();
    Transaction t(m_db.db());
    EXPECT_EQ(platform::db::selectValue(t, QStringLiteral("select TEL_X_SMS from CLIENTI")).toInt(),
              0);
}

// Regression: the SMS boxes and "Proprietario" did not mark the form as modified, so closing
// after changing only them dropped the change without a question.
TEST_F(ClientEditorTest, EveryFieldMarksTheFormModified)
{
    // Each entry names a widget and a change to it. Every change must set the modified flag, and
    // closing must then ask kModified as a warning with Yes, No and Cancel.
    const std::vector<std::pair<const char *, std::function<void(ClientEditorTest &)>>> changes = {
        {"EditDescr", [](ClientEditorTest &t) { t.type("EditDescr", QStringLiteral("A")); }},
        {"EditCAP", [](ClientEditorTest &t) { t.type("EditCAP", QStringLiteral("1")); }},
        {"EditReferente",
         [](ClientEditorTest &t) { t.type("EditReferente", QStringLiteral("x")); }},
        {"EditNote",
         [](ClientEditorTest &t) { t.child<QPlainTextEdit>("EditNote")->setPlainText("x"); }},
        {"EditSMS1", [](ClientEditorTest &t) { t.child<QCheckBox>("EditSMS1")->click(); }},
        {"EditSMS3", [](ClientEditorTest &t) { t.child<QCheckBox>("EditSMS3")->click(); }},
        {"EditProprietario",
         [](ClientEditorTest &t) { t.child<QCheckBox>("EditProprietario")->click(); }},
    };
    for (const auto &[name, change] : changes) {
        open();
        EXPECT_FALSE(m_form->isModified()) << name;
        change(*this);
        EXPECT_TRUE(m_form->isModified()) << name;
        // Cancel is queued before close() because the question is answered inside that call;
        // Cancel keeps the form open for the next entry.
        m_prompter.queueReply(Reply::Cancel);
        m_form->close();
        EXPECT_EQ(m_prompter.last().text, kModified) << name;
        EXPECT_EQ(m_prompter.last().icon, MessageIcon::Warning) << name;
        EXPECT_EQ(m_prompter.last().buttons, desk::common::MessageButtons::YesNoCancel) << name;
        ASSERT_FALSE(formGone()) << name;
    }
    // No to the closing question closes without saving, so no client is stored.
    m_prompter.queueReply(Reply::No);
    m_form->close();
    EXPECT_TRUE(formGone());
    EXPECT_EQ(clientCount(), 0);
}

// Yes to the closing question saves, and the save then asks the next-client question, answered No.
// The test waits on the event loop until the row appears.
TEST_F(ClientEditorTest, ClosingWithYesSavesFirst)
{
    open();
    type("EditEmail", QStringLiteral("chiusura@esempio.it"));
    m_prompter.queueReply(Reply::Yes); // save the changes
    m_prompter.queueReply(Reply::No);  // no further client
    m_form->close();
    tests::runUntil([&] { return clientCount() == 1; });
    EXPECT_EQ(clientCount(), 1);
    EXPECT_TRUE(formGone());
}

// Neither Return nor Escape in the postcode field raises a prompt or closes the modified form.
// Return in the notes saves as Conferma does, and then closes on No.
TEST_F(ClientEditorTest, EnterSavesFromTheNotesButNotFromThePostcode)
{
    open();
    type("EditTelefono1", QStringLiteral("0444 1"));
    QTest::keyClick(child("EditCAP"), Qt::Key_Return);
    QTest::keyClick(child("EditCAP"), Qt::Key_Escape);
    EXPECT_TRUE(m_prompter.prompts().empty());
    ASSERT_FALSE(formGone());

    m_prompter.queueReply(Reply::No);
    QTest::keyClick(child<QPlainTextEdit>("EditNote"), Qt::Key_Return);
    EXPECT_EQ(m_prompter.last().text, kInserted);
    EXPECT_EQ(clientCount(), 1);
    EXPECT_TRUE(formGone());
}

// Escape in a field of an unchanged new form closes it with no question.
TEST_F(ClientEditorTest, EscapeInAFieldCloses)
{
    open();
    QTest::keyClick(child("EditFax"), Qt::Key_Escape);
    EXPECT_TRUE(formGone());
}

// Keys typed in the description and province fields come out in capitals, the province keeps at
// most two letters ("pdx" becomes "PD"), and the e-mail keeps its case.
TEST_F(ClientEditorTest, UpperCaseFieldsTakeCapitalsAsTyped)
{
    open();
    QTest::keyClicks(child("EditDescr"), QStringLiteral("d'angelo nicol"));
    // QTest types ASCII only: the accented letter comes as the key event a keyboard sends.
    QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ò"));
    QApplication::sendEvent(child("EditDescr"), &accented);
    QTest::keyClicks(child("EditProv"), QStringLiteral("pdx"));
    QTest::keyClicks(child("EditEmail"), QStringLiteral("Nicolo@Esempio.it"));
    EXPECT_EQ(child("EditDescr")->text(), QStringLiteral("D'ANGELO NICOLÒ"));
    EXPECT_EQ(child("EditProv")->text(), QStringLiteral("PD")); // at most two
    EXPECT_EQ(child("EditEmail")->text(), QStringLiteral("Nicolo@Esempio.it"));
    m_form->editClient(0);
}

// Leaving the description with "GIUSEPPE", which is contained in an existing name, asks
// kDuplicateDescr, turns the label red and gives the focus back. The check runs from the event
// loop, hence runUntil. A unique value then clears the red without a second prompt.
TEST_F(ClientEditorTest, LeavingADuplicateFieldGivesTheFocusBack)
{
    addClient(QStringLiteral("BIANCHI GIUSEPPE"), QStringLiteral("02-7654321"));
    ASSERT_TRUE(m_services.activate());
    open();
    QLineEdit *descr = child("EditDescr");
    descr->setFocus();
    descr->setText(QStringLiteral("GIUSEPPE"));
    QTest::keyClick(descr, Qt::Key_Tab);
    tests::runUntil([&] { return !m_prompter.prompts().empty(); });
    ASSERT_FALSE(m_prompter.prompts().empty());
    EXPECT_EQ(m_prompter.last().text, kDuplicateDescr);
    EXPECT_TRUE(isRed("LabelDescr"));
    tests::runUntil([&] { return descr->hasFocus(); });
    EXPECT_TRUE(descr->hasFocus());

    // A unique value passes, and the label goes back to normal.
    descr->setText(QStringLiteral("VERDI"));
    QTest::keyClick(descr, Qt::Key_Tab);
    tests::runUntil([&] { return !isRed("LabelDescr"); });
    EXPECT_FALSE(isRed("LabelDescr"));
    EXPECT_EQ(m_prompter.prompts().size(), 1u);
    m_form->editClient(0);
}

// Answers as a modal message box does: the events already queued run while it is open.
class ModalPrompter : public tests::ScriptedPrompter {
public:
    desk::common::Reply messageBox(const QString &title, const QString &text,
                                   desk::common::MessageIcon icon,
                                   desk::common::MessageButtons buttons,
                                   desk::common::Reply defaultReply) override
    {
        QCoreApplication::processEvents();
        return ScriptedPrompter::messageBox(title, text, icon, buttons, defaultReply);
    }
};

// Regression: "Annulla" on an unchanged "Modifica Cliente" warned of a similar client: the
// focus leaving the description for the button ran the check on the way out.
TEST_F(ClientEditorTest, AnnullaOnAnUnchangedClientChecksNothing)
{
    addClient(QStringLiteral("ROSSI MARIO"), QStringLiteral("049 1"));
    const int id = addClient(QStringLiteral("ROSSI"), QStringLiteral("049 2"));
    ASSERT_TRUE(m_services.activate());
    open(id);
    ASSERT_TRUE(child("EditDescr")->hasFocus());
    QTest::mouseClick(child<QPushButton>("ButtonAnnulla"), Qt::LeftButton);
    // In the order a running event loop takes them: the focus change's check came first.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_prompter.prompts().empty());
    EXPECT_TRUE(formGone());
}

// Leaving a field the user has not changed checks nothing; a change is still checked.
TEST_F(ClientEditorTest, OnlyAChangedFieldIsCheckedWhenLeft)
{
    addClient(QStringLiteral("ROSSI MARIO"), QStringLiteral("049 1"));
    const int id = addClient(QStringLiteral("ROSSI"), QStringLiteral("049 2"));
    ASSERT_TRUE(m_services.activate());
    open(id);
    QLineEdit *descr = child("EditDescr");
    QTest::keyClick(descr, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_prompter.prompts().empty());

    descr->setFocus();
    QTest::keyClicks(descr, QStringLiteral(" M"));
    QTest::keyClick(descr, Qt::Key_Tab);
    tests::runUntil([&] { return !m_prompter.prompts().empty(); });
    ASSERT_EQ(m_prompter.prompts().size(), 1u);
    EXPECT_EQ(m_prompter.last().text, kDuplicateDescr);
    // The duplicate the user typed is asked about again when the field is left again.
    tests::runUntil([&] { return descr->hasFocus(); });
    QTest::keyClick(descr, Qt::Key_Tab);
    tests::runUntil([&] { return m_prompter.prompts().size() == 2; });
    EXPECT_EQ(m_prompter.prompts().size(), 2u);
    m_form->editClient(0);
}

// Regression: a new client's phone "02 1234567" was reported "non è univoco" when no other
// client had it. Pressing "Conferma" with the mouse took the focus from the phone; its check,
// queued, ran inside the "nuovo inserimento" question, after the save, and found the client
// just stored.
TEST_F(ClientEditorTest, SavingFromAPhoneFieldReportsNoDuplicateOfItself)
{
    for (int i = 1; i <= 4; ++i)
        addClient(QStringLiteral("CLIENTE %1").arg(i), QStringLiteral("049 %1").arg(i));
    ModalPrompter modal;
    ASSERT_TRUE(m_services.activate());
    open();
    QLineEdit *phone = child("EditTelefono1");
    phone->setFocus();
    QTest::keyClicks(phone, QStringLiteral("02 1234567"));
    modal.queueReply(Reply::Yes);
    QTest::mouseClick(child<QPushButton>("ButtonConferma"), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(modal.prompts().size(), 1u);
    EXPECT_EQ(modal.last().text, kInserted);
    EXPECT_EQ(clientCount(), 5);
    m_form->editClient(0);
}

// Stand-ins for the forms that follow client saves.
class Follower : public ClientSaveReceiver {
public:
    Follower(ClientSaveReceiver::Role role, QString name, std::vector<QString> &log,
             std::vector<ClientSaveNotice> &notices)
        : m_name(std::move(name)), m_log(log), m_notices(notices), m_registration(role, this)
    {
    }
    void clientSaved(const ClientSaveNotice &notice) override
    {
        m_log.push_back(m_name);
        m_notices.push_back(notice);
    }

private:
    QString m_name;
    std::vector<QString> &m_log;
    std::vector<ClientSaveNotice> &m_notices;
    // Declared last, so it is built after m_log and m_notices are bound and destroyed before them.
    ClientSaveReceivers::Registration m_registration;
};

// Five receivers are registered in another order than they must be called: client search, request
// editor, request search, listing editor, listing search. The notice carries the new id, the
// description and the inserted flag.
TEST_F(ClientEditorTest, HandOverReachesTheOpenFormsInOrder)
{
    using Role = ClientSaveReceiver::Role;
    std::vector<QString> log;
    std::vector<ClientSaveNotice> notices;
    // Registered in another order than they are called.
    Follower listingSearch(Role::ListingSearch, QStringLiteral("listing search"), log, notices);
    Follower requestEditor(Role::RequestEditor, QStringLiteral("request editor"), log, notices);
    Follower listingEditor(Role::ListingEditor, QStringLiteral("listing editor"), log, notices);
    Follower clientSearch(Role::ClientSearch, QStringLiteral("client search"), log, notices);
    Follower requestSearch(Role::RequestSearch, QStringLiteral("request search"), log, notices);

    open();
    type("EditDescr", QStringLiteral("NERI PAOLO"));
    type("EditTelefono1", QStringLiteral("0444 5"));
    confirm();
    const std::vector<QString> expected = {
        QStringLiteral("client search"), QStringLiteral("request editor"),
        QStringLiteral("request search"), QStringLiteral("listing editor"),
        QStringLiteral("listing search")};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(notices.size(), 5u);
    EXPECT_GT(notices.front().clientId, 0);
    EXPECT_EQ(notices.front().description, QStringLiteral("NERI PAOLO"));
    EXPECT_TRUE(notices.front().inserted);
    // An editor that takes the new client is open: the editor closes without asking.
    EXPECT_TRUE(m_prompter.prompts().empty());
    EXPECT_TRUE(formGone());
}

// With only the client search registered it is told of the save, the next-client question is
// asked, and on Yes the form goes on as a new, unsaved entry.
TEST_F(ClientEditorTest, NewClientWithoutOpenEditorsStaysUnassigned)
{
    using Role = ClientSaveReceiver::Role;
    std::vector<QString> log;
    std::vector<ClientSaveNotice> notices;
    Follower clientSearch(Role::ClientSearch, QStringLiteral("client search"), log, notices);
    open();
    type("EditTelefono1", QStringLiteral("0444 6"));
    m_prompter.queueReply(Reply::Yes);
    confirm();
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("client search")});
    // Only the editors take the new ID; this form goes on with another new client.
    ASSERT_FALSE(formGone());
    EXPECT_EQ(m_form->clientId(), 0);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Inserimento Clienti"));
}

// An id with no row in CLIENTI is reported, and the form falls back to inserting a new client.
TEST_F(ClientEditorTest, MissingClientOpensAsANewOne)
{
    open(4711);
    EXPECT_TRUE(m_prompter.last().text.startsWith(QStringLiteral("Il cliente richiesto non")));
    EXPECT_EQ(m_form->clientId(), 0);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Inserimento Clienti"));
}

} // namespace
