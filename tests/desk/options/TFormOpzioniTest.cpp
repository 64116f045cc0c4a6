/*
 * Widget tests for TFormOpzioni, the options dialog that edits the options row, sets the next
 * reference number and makes backups of the program, data and photo folders. The fixture makes
 * temporary program and photo folders, opens a fresh form over them for each check, and reads the
 * stored row through the fixture's committedOption helper. Prompts go to a ScriptedPrompter that
 * records each one and answers with replies queued beforehand, and main-window commands are
 * recorded by TestMainWindowServices. Each test follows one order: open(), fill fields through
 * pages(), then confirm(), a button click or a close, and finally compare the committed row, the
 * reference generator or the recorded prompts.
 */
#include "tests/desk/options/OptionsFixture.h"

#include "desk/common/StoredPassword.h"
#include "desk/options/OptionsPages.h"
#include "desk/options/ReferenceSpinBox.h"
#include "desk/options/TFormOpzioni.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMainWindowServices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include <sys/stat.h>

using namespace desk::options;
using desk::common::MessageIcon;
using desk::common::Reply;

namespace {

// A label counts as marked only when its WindowText colour is exactly Qt::red; any other shade
// counts as unmarked.
bool isRed(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

class TFormOpzioniTest : public tests::OptionsFixture {
protected:
    // OptionsFolders only holds paths, so the folders must exist before the form shows them or a
    // backup copies them; mkpath also creates the missing parent.
    void SetUp() override
    {
        QDir().mkpath(folders.program);
        QDir().mkpath(folders.photos);
    }
    // Drops the form at the end of each test so no window outlives the test body.
    void TearDown() override { form.reset(); }
    // Number of times the main window was asked for the named command; 0 when it never was.
    int commandsGiven(const QString &name)
    {
        return int(services.recordedCommands().names().count(name));
    }

    // Each call destroys the previous form and builds a new one that reads the stored row again,
    // which is how tests check what a save kept; the form is shown because the focus and
    // visibility checks need a visible window.
    TFormOpzioni &open()
    {
        form = std::make_unique<TFormOpzioni>(folders);
        form->show();
        return *form;
    }

    // Only valid after open(); form is null before that.
    OptionsPages &pages() { return form->pages(); }

    // Valid agency data: what "Conferma" needs to save.
    void fillValidAgency()
    {
        // This VAT number passes the check digit test, while 12345678901 below fails it; the
        // e-mail contains an '@' and no '|'.
        pages().editRagioneSociale->setText(QStringLiteral("AGENZIA ROSSI"));
        pages().editEmail->setText(QStringLiteral("info@rossi.it"));
        pages().editPartitaIva->setText(QStringLiteral("12345678903"));
    }

    // The options row as the other seat sees it, every column as text.
    QStringList committedRow()
    {
        // One "COLUMN=value" string per column, in OptionsRow::columns() order, so two snapshots
        // compare equal only when every column is unchanged.
        QStringList values;
        for (const QString &column : OptionsRow::columns())
            values << column + QLatin1Char('=') + committedOption(column).toString();
        return values;
    }

    // A backup folder set in the open window, and in the program folder a file that no copy
    // can take (a named pipe).
    QString backupWithAFileThatCannotBeCopied()
    {
        const QString backup = root.file(QStringLiteral("copie"));
        QDir().mkpath(backup);
        // A named pipe has no contents that a file copy can read, so copying the program folder
        // fails on it.
        const QByteArray pipe = QFile::encodeName(folders.program + QStringLiteral("/coda"));
        // EXPECT rather than ASSERT: gtest's ASSERT macros can only be used in functions returning
        // void.
        EXPECT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        open();
        pages().editPercorsoBackup->setText(backup);
        return backup;
    }

    tests::TestMainWindowServices services{database.db()};
    tests::ScriptedPrompter prompter;
    // root must stay declared before folders, whose initializer calls root.file(); members are
    // initialised in declaration order.
    tests::TempDir root;
    OptionsFolders folders{root.file(QStringLiteral("programma")),
                           root.file(QStringLiteral("Foto"))};
    // Null until open(), and replaced by each later open().
    std::unique_ptr<TFormOpzioni> form;
};

// A stored SMTP port of 0 shows as 25; with 41 references drawn elsewhere the next one is 42,
// which the spin box shows as "042".
TEST_F(TFormOpzioniTest, ShowsTheRowAndItsFolders)
{
    setOptionElsewhere(QStringLiteral("AZ_RAGSOC"), QStringLiteral("AGENZIA ROSSI"));
    setOptionElsewhere(QStringLiteral("SMTP_PORT"), 0);
    drawReferencesElsewhere(41);
    open();
    EXPECT_EQ(form->objectName(), QStringLiteral("FormOpzioni"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Gestione Opzioni"));
    EXPECT_EQ(pages().tabs->count(), 4);
    EXPECT_EQ(pages().editRagioneSociale->text(), QStringLiteral("AGENZIA ROSSI"));
    EXPECT_EQ(pages().editSmtpPorta->value(), 25); // 0 shows the usual port
    EXPECT_EQ(pages().editProssimoRiferimento->value(), 42);
    EXPECT_EQ(pages().editProssimoRiferimento->text(), QStringLiteral("042"));
    EXPECT_EQ(pages().editPercorsoProgramma->text(), folders.program);
    EXPECT_EQ(pages().editPercorsoDati->text(), database.dir().path());
    EXPECT_EQ(pages().editPercorsoFoto->text(), folders.photos);
    EXPECT_EQ(pages().comboAutoForm->currentText(), QStringLiteral("Nessuna"));
    // Fits inside the main window at its default size.
    EXPECT_LE(form->width(), 1024);
    EXPECT_LE(form->height(), 740);
}

// One failing check of confirm(): spoil breaks a single field after valid data is filled, message
// is the expected prompt text, label must turn red, field must get the focus, page is the tab the
// form must switch to, and delayed is set when the message arrives from a timer rather than during
// confirm().
struct CheckCase {
    const char *name;
    std::function<void(OptionsPages &)> spoil;
    const char *message;
    std::function<QLabel *(OptionsPages &)> label;
    std::function<QWidget *(OptionsPages &)> field;
    int page;
    bool delayed;
};

// Each check of "Conferma", failing alone, shows its message, marks its field and stores nothing.
TEST_F(TFormOpzioniTest, EachFailingCheckLeavesTheRowUnchanged)
{
    // The lambdas fetch widgets from whatever form is open, because each case opens a new form and
    // pointers taken from an earlier one would dangle.
    const auto ragsoc = [](OptionsPages &p) { return p.labelRagioneSociale; };
    const auto ragsocEdit = [](OptionsPages &p) -> QWidget * { return p.editRagioneSociale; };
    const auto piva = [](OptionsPages &p) { return p.labelPartitaIva; };
    const auto pivaEdit = [](OptionsPages &p) -> QWidget * { return p.editPartitaIva; };
    const auto email = [](OptionsPages &p) { return p.labelEmail; };
    const auto emailEdit = [](OptionsPages &p) -> QWidget * { return p.editEmail; };
    // Only the check-digit cases are delayed; the 46-character gateway password is checked only
    // with SMS type 1 and switches to page 1, and every other case goes to page 0.
    const CheckCase cases[] = {
        {"blank name", [](OptionsPages &p) { p.editRagioneSociale->setText("   "); },
         "Il campo Ragione Sociale è Obbligatorio", ragsoc, ragsocEdit, 0, false},
        {"name with |", [](OptionsPages &p) { p.editRagioneSociale->setText("ROSSI|BIANCHI"); },
         "Il campo Ragione Sociale contiene caratteri inaccettabili", ragsoc, ragsocEdit, 0, false},
        {"name with §",
         [](OptionsPages &p) { p.editRagioneSociale->setText(QStringLiteral("ROSSI §")); },
         "Il campo Ragione Sociale contiene caratteri inaccettabili", ragsoc, ragsocEdit, 0, false},
        {"no VAT number", [](OptionsPages &p) { p.editPartitaIva->clear(); },
         "Il campo Partita IVA è Obbligatorio", piva, pivaEdit, 0, false},
        {"no e-mail", [](OptionsPages &p) { p.editEmail->setText(" "); },
         "Il campo EMail è Obbligatorio", email, emailEdit, 0, false},
        {"e-mail without @", [](OptionsPages &p) { p.editEmail->setText("info.rossi.it"); },
         "Il campo EMail contiene caratteri inaccettabili", email, emailEdit, 0, false},
        {"e-mail with |", [](OptionsPages &p) { p.editEmail->setText("a|b@rossi.it"); },
         "Il campo EMail contiene caratteri inaccettabili", email, emailEdit, 0, false},
        {"wrong check digit", [](OptionsPages &p) { p.editPartitaIva->setText("12345678901"); },
         "La Partita IVA immessa non è corretta", piva, pivaEdit, 0, true},
        {"all zeros", [](OptionsPages &p) { p.editPartitaIva->setText("0"); },
         "La Partita IVA immessa non è corretta", piva, pivaEdit, 0, true},
        {"gateway password too long",
         [](OptionsPages &p) {
             p.radioTipoSms->button(1)->setChecked(true);
             p.editSmsAccount->setText(QString(46, QLatin1Char('x')));
         },
         "La Password per l'invio degli SMS può contenere al massimo 45 caratteri",
         [](OptionsPages &p) { return p.labelSmsAccount; },
         [](OptionsPages &p) -> QWidget * { return p.editSmsAccount; }, 1, false},
    };
    // Snapshot taken once: no failing case, in any order, may change the row.
    const QStringList before = committedRow();
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        fillValidAgency();
        // Starting on tab 3 makes the switch to the failing field's page observable, since every
        // expected page is 0 or 1.
        pages().tabs->setCurrentIndex(3);
        c.spoil(pages());
        // Counting the prompts first lets each case expect exactly one more.
        const std::size_t prompts = prompter.prompts().size();
        form->confirm();
        if (c.delayed) {
            // runUntil spins the event loop until the timer's prompt arrives, and fails if it
            // never does.
            ASSERT_TRUE(tests::runUntil([&] { return prompter.prompts().size() > prompts; }));
        }
        ASSERT_EQ(prompter.prompts().size(), prompts + 1);
        EXPECT_EQ(prompter.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompter.last().title, QStringLiteral("Gestione Opzioni"));
        EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
        EXPECT_EQ(pages().tabs->currentIndex(), c.page);
        EXPECT_TRUE(isRed(c.label(pages())));
        EXPECT_EQ(form->focusWidget(), c.field(pages()));
        EXPECT_TRUE(form->isVisible());
        // Destroying the form without saving before reading the row shows that the refused
        // confirm() had stored nothing.
        form.reset();
        EXPECT_EQ(committedRow(), before);
    }
}

// Ten digits 1234567897 are stored left-padded to eleven as "01234567897"; the body's "\n" is
// stored as "\r\n", combo index 2 as the integer 2, and the checked box as "S".
TEST_F(TFormOpzioniTest, ConfirmSavesPaddedVatAndKeepsAnEmptyWebSiteEmpty)
{
    open();
    fillValidAgency();
    pages().editPartitaIva->setText(QStringLiteral("1234567897")); // ten digits
    pages().editSitoWeb->clear();
    pages().editIndirizzo->setText(QStringLiteral("Via Roma 1"));
    pages().editCap->setText(QStringLiteral("50100"));
    pages().memoCorpoSms->setPlainText(QStringLiteral("riga uno\nriga due"));
    pages().comboAutoForm->setCurrentIndex(2);
    pages().checkGeneraRiferimento->setChecked(true);
    form->confirm();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(committedOption(QStringLiteral("AZ_PIVA")).toString(), QStringLiteral("01234567897"));
    // Regression: an empty web site was stored as "http://".
    EXPECT_EQ(committedOption(QStringLiteral("AZ_SITOWEB")).toString(), QString());
    EXPECT_EQ(committedOption(QStringLiteral("AZ_INDIRIZZO")).toString(),
              QStringLiteral("Via Roma 1"));
    EXPECT_EQ(committedOption(QStringLiteral("CORPO_SMS")).toString(),
              QStringLiteral("riga uno\r\nriga due"));
    EXPECT_EQ(committedOption(QStringLiteral("AUTO_FORM")).toInt(), 2);
    EXPECT_EQ(committedOption(QStringLiteral("GEN_RIFERIMENTO")).toString(), QStringLiteral("S"));
}

TEST_F(TFormOpzioniTest, WebSiteWithoutHttpGetsIt)
{
    open();
    fillValidAgency();
    pages().editSitoWeb->setText(QStringLiteral("www.rossi.it"));
    form->confirm();
    EXPECT_EQ(committedOption(QStringLiteral("AZ_SITOWEB")).toString(),
              QStringLiteral("http://www.rossi.it"));
}

// Both passwords are stored as toStoredPassword() of their text, not as typed; the reopened form
// shows the plain text again, hidden until the show-password box is checked.
TEST_F(TFormOpzioniTest, SmtpPasswordIsStoredInStoredFormAndShownPlainWhenReopened)
{
    open();
    fillValidAgency();
    pages().editSmtpPassword->setText(QStringLiteral("pòsta€"));
    pages().editPasswordIngresso->setText(QStringLiteral("entra"));
    form->confirm();
    const QString stored = committedOption(QStringLiteral("SMTP_PWD")).toString();
    EXPECT_EQ(stored, desk::common::toStoredPassword(QStringLiteral("pòsta€")));
    // The stored form must not contain even the plain letters of the password.
    EXPECT_FALSE(stored.contains(QStringLiteral("posta")));
    EXPECT_EQ(committedOption(QStringLiteral("PWD_INGRESSO")).toString(),
              desk::common::toStoredPassword(QStringLiteral("entra")));

    open();
    EXPECT_EQ(pages().editSmtpPassword->text(), QStringLiteral("pòsta€"));
    EXPECT_EQ(pages().editSmtpPassword->echoMode(), QLineEdit::Password);
    pages().checkMostraSmtpPassword->setChecked(true);
    EXPECT_EQ(pages().editSmtpPassword->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(pages().editPasswordIngresso->text(), QStringLiteral("entra"));
}

// Type 0 and type 1 change the group title and the two labels; with type 1 the account field is
// hidden as a password and its stored value must not contain the typed text.
TEST_F(TFormOpzioniTest, SmsTypeAdaptsTheGroupAndProtectsTheGatewayPassword)
{
    open();
    fillValidAgency();
    EXPECT_EQ(pages().groupSms->title(), QStringLiteral("Invio SMS tramite bipsa"));
    pages().radioTipoSms->button(1)->setChecked(true);
    EXPECT_EQ(pages().groupSms->title(), QStringLiteral("Invio SMS tramite cirlo"));
    EXPECT_EQ(pages().labelSmsDomain->text(), QStringLiteral("User Name:"));
    EXPECT_EQ(pages().labelSmsAccount->text(), QStringLiteral("Password:"));
    EXPECT_EQ(pages().editSmsAccount->echoMode(), QLineEdit::Password);
    pages().editSmsDomain->setText(QStringLiteral("utente"));
    pages().editSmsAccount->setText(QStringLiteral("segreto"));
    form->confirm();
    EXPECT_EQ(committedOption(QStringLiteral("SMS_TIPO")).toInt(), 1);
    EXPECT_FALSE(committedOption(QStringLiteral("SMS_ACCOUNT")).toString().contains("segreto"));

    open();
    EXPECT_EQ(pages().editSmsAccount->text(), QStringLiteral("segreto"));
    // Switching back to type 0 restores the labels and shows the account field in the clear.
    pages().radioTipoSms->button(0)->setChecked(true);
    EXPECT_EQ(pages().labelSmsDomain->text(), QStringLiteral("Domain:"));
    EXPECT_EQ(pages().labelSmsAccount->text(), QStringLiteral("Account:"));
    EXPECT_EQ(pages().editSmsAccount->echoMode(), QLineEdit::Normal);
}

// Closing through the exit button discards edits of every kind without asking, although the form
// reports unsaved changes, and leaves both the row and the reference generator untouched.
TEST_F(TFormOpzioniTest, ExitAfterEditsChangesNothing)
{
    const QStringList before = committedRow();
    const qint64 reference = committedNextReference();
    open();
    fillValidAgency();
    pages().editLogo->setText(QStringLiteral("/tmp/altro-logo.png"));
    pages().editSmtpPassword->setText(QStringLiteral("x"));
    pages().memoCorpoEmail->setPlainText(QStringLiteral("nuovo"));
    pages().editProssimoRiferimento->setValue(500);
    ASSERT_TRUE(form->hasUnsavedChanges());
    form->findChild<QPushButton *>(QStringLiteral("ButtonUscita"))->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(committedRow(), before);
    EXPECT_EQ(committedNextReference(), reference);
    EXPECT_TRUE(prompter.prompts().empty());
}

// A changed value becomes the next reference: 120 is stored as the generator's next value.
TEST_F(TFormOpzioniTest, ChangedNextReferenceIsTheNextOneDrawn)
{
    open();
    fillValidAgency();
    pages().editProssimoRiferimento->setValue(120);
    form->confirm();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(committedNextReference(), 120);
}

// Regression: the generator was set back to the value shown at opening although other seats
// had drawn references meanwhile.
TEST_F(TFormOpzioniTest, UnchangedNextReferenceRunsNoStatement)
{
    // The form opens showing 1; three references drawn elsewhere meanwhile move the generator on,
    // and confirming the unchanged field leaves it alone, so the next one is 4.
    open();
    fillValidAgency();
    drawReferencesElsewhere(3);
    form->confirm();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(committedNextReference(), 4);
}

// Regression: a next reference below those drawn meanwhile would hand them out again.
TEST_F(TFormOpzioniTest, NextReferenceBelowTheDrawnOnesIsRefused)
{
    // 10 drawn shows 11; the user asks for 20, but others then draw up to 25, so confirm()
    // refuses, names 026 as the first free value in spin box format, keeps the form open on the
    // general page and changes neither the generator nor the row.
    drawReferencesElsewhere(10);
    open();
    fillValidAgency();
    pages().editProssimoRiferimento->setValue(20);
    drawReferencesElsewhere(15); // another seat draws up to 25
    const QStringList before = committedRow();
    form->confirm();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("026")))
        << qPrintable(prompter.last().text);
    EXPECT_EQ(pages().tabs->currentIndex(), OptionsPages::GeneralPage);
    EXPECT_TRUE(isRed(pages().labelProssimoRiferimento));
    EXPECT_EQ(committedNextReference(), 26);
    EXPECT_EQ(committedRow(), before);
}

// A change stored elsewhere after the form opened makes confirm() refuse: the other seat's name
// stays and this form's e-mail is not written, while the form stays open.
TEST_F(TFormOpzioniTest, ChangeByAnotherSeatMeanwhileIsNotOverwritten)
{
    open();
    fillValidAgency();
    setOptionElsewhere(QStringLiteral("AZ_RAGSOC"), QStringLiteral("ALTRA POSTAZIONE"));
    form->confirm();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("un'altra postazione")));
    EXPECT_EQ(committedOption(QStringLiteral("AZ_RAGSOC")).toString(),
              QStringLiteral("ALTRA POSTAZIONE"));
    EXPECT_EQ(committedOption(QStringLiteral("AZ_EMAIL")).toString(), QString());
}

// With the table empty the form shows the defaults, and confirming inserts a row with ID 0,
// AUTO_FORM and AGG_DB 0 and port 25 alongside the typed data.
TEST_F(TFormOpzioniTest, EmptyTableGetsRowZero)
{
    runElsewhere(QStringLiteral("delete from OPZIONI"));
    open();
    EXPECT_EQ(pages().editSmtpPorta->value(), 25);
    fillValidAgency();
    form->confirm();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(committedOption(QStringLiteral("ID")).toInt(), 0);
    EXPECT_EQ(committedOption(QStringLiteral("AUTO_FORM")).toInt(), 0);
    EXPECT_EQ(committedOption(QStringLiteral("AGG_DB")).toInt(), 0);
    EXPECT_EQ(committedOption(QStringLiteral("SMTP_PORT")).toInt(), 25);
    EXPECT_EQ(committedOption(QStringLiteral("AZ_RAGSOC")).toString(),
              QStringLiteral("AGENZIA ROSSI"));
}

TEST_F(TFormOpzioniTest, LeavingTheVatFieldPadsAndChecksIt)
{
    open();
    form->activateWindow();
    // The window must be active for Tab to move the focus and fire the field's focus-out handling.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    pages().editPartitaIva->setFocus();
    QTest::keyClicks(pages().editPartitaIva, QStringLiteral("1234567897"));
    QTest::keyClick(pages().editPartitaIva, Qt::Key_Tab);
    // Leaving the field pads ten digits to eleven.
    EXPECT_EQ(pages().editPartitaIva->text(), QStringLiteral("01234567897"));
    // The message only ever comes from the delay timer: a valid number leaves it idle.
    EXPECT_FALSE(form->findChild<QTimer *>(QStringLiteral("TimerFocus"))->isActive());
    EXPECT_TRUE(prompter.prompts().empty());

    // The second pass uses a wrong check digit: the message waits for the timer, then the label
    // turns red and the focus goes back to the field.
    pages().editPartitaIva->setFocus();
    pages().editPartitaIva->setText(QStringLiteral("12345678901"));
    QTest::keyClick(pages().editPartitaIva, Qt::Key_Tab);
    ASSERT_TRUE(tests::runUntil([&] { return !prompter.prompts().empty(); }));
    EXPECT_EQ(prompter.last().text, QStringLiteral("La Partita IVA immessa non è corretta"));
    EXPECT_TRUE(isRed(pages().labelPartitaIva));
    EXPECT_EQ(form->focusWidget(), pages().editPartitaIva);
}

TEST_F(TFormOpzioniTest, AgencyLogoIsShownScaledToThePreview)
{
    // An 800 by 200 image has ratio 4; shrunk to fit the preview it must stay within both label
    // sizes and keep that ratio within 0.1.
    const QString logo = root.file(QStringLiteral("logo.png"));
    QImage picture(800, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(logo));
    setOptionElsewhere(QStringLiteral("AZ_LOGO"), logo);
    open();
    const QPixmap shown = pages().imageLogo->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), pages().imageLogo->width());
    EXPECT_LE(shown.height(), pages().imageLogo->height());
    EXPECT_NEAR(double(shown.width()) / shown.height(), 4.0, 0.1);

    // A path to a file that does not exist leaves the preview empty.
    pages().editLogo->setText(root.file(QStringLiteral("manca.png")));
    form->showAgencyLogo();
    EXPECT_TRUE(pages().imageLogo->pixmap().isNull());
}

// Regression: "Richiesta Assistenza" dropped unsaved edits without a word.
TEST_F(TFormOpzioniTest, SupportRequestAsksBeforeDroppingUnsavedEdits)
{
    // An agency name is stored so the button is enabled; editing the city creates unsaved changes
    // that trigger the question.
    setOptionElsewhere(QStringLiteral("AZ_RAGSOC"), QStringLiteral("AGENZIA ROSSI"));
    const QStringList before = committedRow();
    open();
    ASSERT_TRUE(pages().buttonRichiestaAssistenza->isEnabled());
    pages().editCitta->setText(QStringLiteral("Firenze"));

    // The reply is queued before the click because the question is answered while the click is
    // still being handled.
    prompter.queueReply(Reply::No);
    pages().buttonRichiestaAssistenza->click();
    EXPECT_EQ(prompter.last().icon, MessageIcon::Question);
    EXPECT_TRUE(prompter.last().text.endsWith(QStringLiteral("Continuare?")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(commandsGiven("openSupportRequest"), 0);

    // Yes closes the form without saving the edit and issues the command once.
    prompter.queueReply(Reply::Yes);
    pages().buttonRichiestaAssistenza->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(commandsGiven("openSupportRequest"), 1);
    EXPECT_EQ(committedRow(), before);
}

// With nothing edited the command goes out at once and no prompt appears.
TEST_F(TFormOpzioniTest, SupportRequestWithoutUnsavedEditsAsksNothing)
{
    setOptionElsewhere(QStringLiteral("AZ_RAGSOC"), QStringLiteral("AGENZIA ROSSI"));
    open();
    pages().buttonRichiestaAssistenza->click();
    EXPECT_EQ(commandsGiven("openSupportRequest"), 1);
    EXPECT_TRUE(prompter.prompts().empty());
}

// With no agency name the request is refused: the form switches to tab 0, marks the name label and
// puts the focus in its field.
TEST_F(TFormOpzioniTest, SupportRequestNeedsTheAgencyName)
{
    open();
    pages().tabs->setCurrentIndex(2);
    pages().buttonRichiestaAssistenza->click();
    EXPECT_EQ(commandsGiven("openSupportRequest"), 0);
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("Per inviare una Richiesta di Assistenza, è necessario compilare i "
                             "dati anagrafici aziendali"));
    EXPECT_EQ(pages().tabs->currentIndex(), 0);
    EXPECT_TRUE(isRed(pages().labelRagioneSociale));
    EXPECT_EQ(form->focusWidget(), pages().editRagioneSociale);
}

// A successful confirm() asks the main window once to refresh the support request.
TEST_F(TFormOpzioniTest, SaveRefreshesAnOpenSupportRequestWindow)
{
    open();
    fillValidAgency();
    form->confirm();
    EXPECT_EQ(commandsGiven("refreshSupportRequest"), 1);
}

// One refused backup target: the folder typed and the error text expected.
struct FolderCase {
    const char *name;
    QString folder;
    QString message;
};

TEST_F(TFormOpzioniTest, BackupFolderRefusals)
{
    // "sotto" serves as a target inside the program folder; the final check that the program
    // folder still holds only "sotto" shows nothing was copied into it.
    QDir().mkpath(folders.program + QStringLiteral("/sotto"));
    const FolderCase cases[] = {
        {"empty", QStringLiteral("   "), QStringLiteral("Inserire un percorso per la Copia")},
        {"missing", root.file(QStringLiteral("manca")),
         QStringLiteral("Il percorso inserito per la Copia non è corretto")},
        // Regression: a copy into a folder being copied copied itself.
        {"inside a source", folders.program + QStringLiteral("/sotto"),
         QStringLiteral("Il percorso per la Copia non può trovarsi dentro una delle cartelle da "
                        "copiare, né contenerne una: \"%1\"")
             .arg(folders.program)},
        // Regression: the copy of a folder into its own parent deleted the folder first.
        {"around a source", root.path(),
         QStringLiteral("Il percorso per la Copia non può trovarsi dentro una delle cartelle da "
                        "copiare, né contenerne una: \"%1\"")
             .arg(folders.program)},
    };
    for (const FolderCase &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Snapshot of root, hidden entries included: equality afterwards shows a refused copy
        // created nothing.
        const QStringList before = QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden);
        pages().editPercorsoBackup->setText(c.folder);
        pages().buttonEffettuaCopia->click();
        EXPECT_EQ(prompter.last().text, c.message);
        EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
        EXPECT_EQ(pages().tabs->currentIndex(), OptionsPages::BackupPage);
        EXPECT_TRUE(isRed(pages().labelPercorsoBackup));
        EXPECT_EQ(form->focusWidget(), pages().editPercorsoBackup);
        EXPECT_TRUE(pages().buttonEffettuaCopia->isEnabled());
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
        EXPECT_EQ(QDir(folders.program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({"sotto"}));
    }
}

// A good backup copies the program folder under its own name, writes a .fbk backup into the copy
// of the database folder and creates the photo folder copy, then reports success and leaves the
// button enabled.
TEST_F(TFormOpzioniTest, BackupFromTheWindowSaysDoneAndKeepsItsFolder)
{
    const QString backup = root.file(QStringLiteral("copie"));
    QDir().mkpath(backup);
    QFile program(folders.program + QStringLiteral("/Zelk"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    open();
    pages().editPercorsoBackup->setText(backup);
    pages().buttonEffettuaCopia->click();
    EXPECT_EQ(prompter.last().text, QStringLiteral("Copia effettuata"));
    EXPECT_EQ(prompter.last().icon, MessageIcon::Information);
    EXPECT_TRUE(QFile::exists(backup + QStringLiteral("/programma/Zelk")));
    EXPECT_TRUE(QFile::exists(backup + QLatin1Char('/') +
                              QFileInfo(database.dir().path()).fileName() +
                              QStringLiteral("/Zelk.fbk")));
    EXPECT_TRUE(QFileInfo(backup + QStringLiteral("/Foto")).isDir());
    EXPECT_TRUE(pages().buttonEffettuaCopia->isEnabled());
    EXPECT_FALSE(isRed(pages().labelPercorsoBackup));
    // After closing, a newly opened form still shows the backup folder.
    form->reject();

    open();
    EXPECT_EQ(pages().editPercorsoBackup->text(), backup);
}

// Regression: "Copia effettuata" came also when a folder had not been copied.
TEST_F(TFormOpzioniTest, IncompleteBackupIsReportedAsSuch)
{
    // Two prompts: a Yes/No error question naming the program folder, answered Yes so saving
    // continues, then a final error that calls the copy incomplete and names the pipe; no program
    // folder is left in the backup.
    const QString backup = backupWithAFileThatCannotBeCopied();
    prompter.queueReply(Reply::Yes);
    pages().buttonEffettuaCopia->click();
    ASSERT_EQ(prompter.prompts().size(), 2u);
    const auto &question = prompter.prompts().at(0);
    EXPECT_EQ(question.text, QStringLiteral("Impossibile copiare \"%1\". Continuare il "
                                            "salvataggio?")
                                 .arg(folders.program));
    EXPECT_EQ(question.icon, MessageIcon::Error);
    EXPECT_EQ(question.buttons, desk::common::MessageButtons::YesNo);
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("Copia non completa")));
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("coda")));
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("/programma")));
}

// A database folder that cannot be copied whole still gets the new backup of the database,
// and the final message says where it is.
TEST_F(TFormOpzioniTest, AnIncompleteCopyOfTheDatabaseFolderSaysWhereItsBackupIs)
{
    // The pipe sits in the database folder, so that folder's copy fails; the .fbk backup is still
    // written and the final message gives its path after a blank line.
    const QString backup = root.file(QStringLiteral("copie"));
    QDir().mkpath(backup);
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(database.dir().file(QStringLiteral("coda"))).constData(), 0600),
        0);
    open();
    pages().editPercorsoBackup->setText(backup);
    prompter.queueReply(Reply::Yes);
    pages().buttonEffettuaCopia->click();
    ASSERT_EQ(prompter.prompts().size(), 2u);
    const QString fbk = backup + QLatin1Char('/') + QFileInfo(database.dir().path()).fileName() +
                        QStringLiteral("/Zelk.fbk");
    EXPECT_TRUE(QFile::exists(fbk));
    const QString &text = prompter.last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Copia non completa"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(
        QStringLiteral("\r\rIl backup del Database è stato comunque salvato in:\r") + fbk))
        << qPrintable(text);
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
}

// Answering No stops at the first prompt with no final message, and the backup is no longer
// running, so the button can be used again.
TEST_F(TFormOpzioniTest, NoAfterAFailedCopyEndsWithoutAFinalMessage)
{
    backupWithAFileThatCannotBeCopied();
    prompter.queueReply(Reply::No);
    pages().buttonEffettuaCopia->click();
    EXPECT_EQ(prompter.prompts().size(), 1u);
    EXPECT_TRUE(pages().buttonEffettuaCopia->isEnabled());
    EXPECT_FALSE(form->isBackupRunning());
}

} // namespace
