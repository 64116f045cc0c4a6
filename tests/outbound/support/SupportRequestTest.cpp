#include "outbound/support/SupportRequest.h"
#include "outbound/support/TFormRichiestaAssistenza.h"

#include "tests/platform/exchange/ExchangePeer.h"
#include "tests/platform/net/MailClientStandIn.h"
#include "tests/platform/net/SmtpSink.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include "desk/common/OpenChildForm.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "BuildSettings.h"
#include "desk/shell/ShellCommands.h"
#include "tests/support/EventLoop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using outbound::support::TFormRichiestaAssistenza;

namespace {

// The last prompt every successful route is expected to show.
const QString kSent = QStringLiteral("Il messaggio è stato spedito correttamente. Sarete "
                                     "ricontattati quanto prima.");
// The recipient expected on both the SMTP and the mail client routes.
const QString kMailbox = QString::fromUtf8(build::supportEmail);

class SupportRequestTest : public ::testing::Test {
protected:
    // SMTP_SERVER starts empty, so no mail server is tried unless a test calls useSmtp.
    SupportRequestTest()
    {
        m_services.useCommands(&m_shell);
        setOptions({{"AZ_RAGSOC", QStringLiteral("agenzia ROSSI")},
                    {"AZ_EMAIL", QStringLiteral("info@rossi.it")},
                    {"AZ_PIVA", QStringLiteral("01234567890")},
                    {"SMTP_SERVER", QString()}});
    }
    // Closes the child forms and runs their deferred deletions while the members they use still
    // exist, since members are destroyed only after this body.
    ~SupportRequestTest() override
    {
        m_services.closeAllChildForms();
        tests::TestMainWindowServices::processDeletions();
    }
    // Option names are concatenated into the SQL while values are bound, and every update targets
    // the single row ID=0.
    void setOptions(const QVariantMap &values)
    {
        platform::db::Transaction t(m_db.db());
        for (auto it = values.begin(); it != values.end(); ++it)
            platform::db::executeStatement(t,
                                           QStringLiteral("update OPZIONI set ") + it.key() +
                                               QStringLiteral("=? where ID=0"),
                                           {it.value()});
        t.commit();
    }
    void useSmtp(quint16 port)
    {
        setOptions({{"SMTP_SERVER", QStringLiteral("127.0.0.1")}, {"SMTP_PORT", int(port)}});
    }
    void useExchange(const tests::ExchangeScript &script)
    {
        // Replaces any earlier peer and points the services at the new one's endpoint.
        m_peer = std::make_unique<tests::ExchangePeer>(script);
        m_services.setExchangeEndpoint(m_peer->endpoint());
    }
    // Opens the window, types the request and confirms it.
    QPointer<TFormRichiestaAssistenza> send(const QString &subject, const QString &message)
    {
        QPointer<TFormRichiestaAssistenza> form =
            desk::common::openChildForm<TFormRichiestaAssistenza>();
        // Lets the show handler run first, since it decides whether confirm is enabled.
        QCoreApplication::processEvents(); // its show handler
        EXPECT_TRUE(form->confirmButton()->isEnabled());
        form->subjectEdit()->setText(subject);
        form->messageEdit()->setPlainText(message);
        form->confirmButton()->click();
        // Runs deferred deletions so that the returned QPointer is null if confirming closed the
        // window.
        tests::TestMainWindowServices::processDeletions();
        return form;
    }

    tests::TestDatabase m_db;
    // The shell's commands: "Richiesta Assistenza" opens the real options window.
    desk::shell::ShellCommands m_shell;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    std::unique_ptr<tests::ExchangePeer> m_peer;
};

TEST_F(SupportRequestTest, TheAgencysMailServerTakesTheRequest)
{
    tests::SmtpSink sink;
    useSmtp(sink.port());
    useExchange(tests::ExchangeScript());

    const auto form = send(QStringLiteral("Stampa"), QStringLiteral("riga uno\nriga due"));

    EXPECT_TRUE(form.isNull()) << "a request sent closes the window";
    EXPECT_EQ(m_prompter.last().text, kSent);
    ASSERT_TRUE(sink.waitForMessages(1));
    const QJsonObject mail = sink.messages().constFirst();
    EXPECT_EQ(mail["mail_from"].toString(), QStringLiteral("info@rossi.it"));
    EXPECT_EQ(mail["rcpt_tos"].toArray(), QJsonArray{kMailbox});
    EXPECT_EQ(mail["subject"].toString(), QStringLiteral("Richiesta Assistenza Zelk"));
    EXPECT_TRUE(mail["from"].toString().startsWith(QStringLiteral("Agenzia Rossi")))
        << qPrintable(mail["from"].toString());
    // Line endings are normalised to "\n" before the comparison. The body lists the agency data
    // from the options, then subject and message.
    EXPECT_EQ(mail["text"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("E` stata inviata una richiesta di Assistenza per ZELK.\n\n"
                             "I dati del richiedente sono i seguenti.\n\n"
                             "Ragione Sociale: Agenzia Rossi\nEMail: info@rossi.it\n"
                             "Partita IVA: 01234567890\n\nOggetto: Stampa\n\nMessaggio:\n"
                             "riga uno\nriga due\n"))
        << qPrintable(mail["text"].toString());
    // A mail server that accepts the request leaves the exchange peer untouched.
    EXPECT_EQ(m_peer->commandCount(), 0);
}

TEST_F(SupportRequestTest, WithoutAMailServerTheExchangeCommandGoesAsItsBytes)
{
    useExchange(tests::ExchangeScript().portal({{"agencies", QJsonArray{}}}));

    // "|" and "§" would shift the server's fields: they are replaced.
    const auto form = send(QStringLiteral("Stampa | prova"), QStringLiteral("riga §1\nriga 2"));

    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(m_prompter.last().text, kSent);
    ASSERT_EQ(m_peer->commandBytes().size(), 1);
    // Compared byte for byte. The subject's "|" has been replaced by another byte and the
    // message's "§" written as "S", so neither can split the fields. The message's line break has
    // become "\r\n".
    EXPECT_EQ(m_peer->commandBytes().constFirst(),
              QByteArray("RichiestaAssistenza|agenzia ROSSI\xA7"
                         "01234567890\xA7info@rossi.it"
                         "\xA7Stampa \xA6 prova\xA7riga S1\r\nriga 2|"));
}

TEST_F(SupportRequestTest, AFailedExchangeHandsTheRequestToTheMailClient)
{
    const tests::MailClientStandIn mailClient;
    // A fault while the exchange closes sends the request on to the mail client.
    useExchange(tests::ExchangeScript().faultAt(1, QStringLiteral("close")));

    const auto form = send(QStringLiteral("Stampa"), QStringLiteral("riga uno\nriga due"));

    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(m_prompter.prompts().empty()) << "the mail client's way says nothing";
    ASSERT_TRUE(mailClient.waitForCalls(1));
    // Arguments in this order: encoding flag, subject, body with CRLF line ends, a blank line and
    // the agency name, and the mailbox last.
    EXPECT_EQ(mailClient.calls().constFirst(),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                           QStringLiteral("Stampa"), QStringLiteral("--body"),
                           QStringLiteral("riga uno\r\nriga due\r\n\r\nagenzia ROSSI"), kMailbox}));
}

// Regression: the hand-over to the mail client froze the program while xdg-email waited (up
// to 15 s) for a mail client that keeps its window in the foreground.
TEST_F(SupportRequestTest, TheProgramRunsOnWhileTheMailClientHoldsTheRequest)
{
    tests::MailClientStandIn mailClient;
    mailClient.holdCalls();
    useExchange(tests::ExchangeScript().faultAt(1, QStringLiteral("close")));
    QPointer<TFormRichiestaAssistenza> form =
        desk::common::openChildForm<TFormRichiestaAssistenza>();
    QCoreApplication::processEvents(); // its show handler
    form->subjectEdit()->setText(QStringLiteral("Stampa"));
    form->messageEdit()->setPlainText(QStringLiteral("testo"));
    bool sending = true;
    bool ranMeanwhile = false;
    // Looks on the GUI thread for the call the stand-in holds: it sees it only if that
    // thread goes on while the request is on its way.
    const tests::WhenReady look([&] { return !mailClient.calls().isEmpty(); },
                                [&] {
                                    // ranMeanwhile becomes true only if this runs before click()
                                    // returns and sending is reset.
                                    ranMeanwhile = sending;
                                    EXPECT_FALSE(form->confirmButton()->isEnabled());
                                    // While the call is pending, confirm is disabled and the
                                    // window refuses to close.
                                    EXPECT_FALSE(form->close()) << "the window closed meanwhile";
                                    mailClient.release();
                                },
                                10);
    form->confirmButton()->click();
    sending = false;
    tests::TestMainWindowServices::processDeletions();

    EXPECT_TRUE(ranMeanwhile) << "the GUI thread waited for the mail client";
    EXPECT_EQ(mailClient.calls().size(), 1);
    EXPECT_TRUE(form.isNull()) << "handed over, the window closes";
    EXPECT_TRUE(m_prompter.prompts().empty());
}

TEST_F(SupportRequestTest, AnUnreachableMailServerGoesStraightToTheMailClient)
{
    const tests::MailClientStandIn mailClient;
    // Nothing listens on port 1, so the failed connection goes straight to the mail client without
    // trying the exchange.
    useSmtp(1); // nobody listens there
    useExchange(tests::ExchangeScript());

    send(QStringLiteral("Stampa"), QStringLiteral("testo"));

    ASSERT_TRUE(mailClient.waitForCalls(1));
    EXPECT_EQ(m_peer->commandCount(), 0) << "the exchange server is not tried";
}

// Before: a refused request closed the window and lost what the user had typed.
TEST_F(SupportRequestTest, ARefusedMessageKeepsTheWindowAndItsText)
{
    // The sink refuses the first message's data, so SMTP fails with an error prompt and no
    // fallback closes the window.
    tests::SmtpSink sink({QStringLiteral("--fail-data"), QStringLiteral("1")});
    useSmtp(sink.port());

    const auto form = send(QStringLiteral("Stampa"), QStringLiteral("testo"));

    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(m_prompter.last().icon, desk::common::MessageIcon::Error);
    EXPECT_EQ(form->subjectEdit()->text(), QStringLiteral("Stampa"));
    EXPECT_EQ(form->messageEdit()->toPlainText(), QStringLiteral("testo"));
    EXPECT_TRUE(form->confirmButton()->isEnabled());
}

// Before: the mail went out with an empty sender.
TEST_F(SupportRequestTest, AnEmptyAgencyAddressIsAskedForBeforeTheMail)
{
    tests::SmtpSink sink;
    useSmtp(sink.port());
    // Zero connections on the sink show that the empty agency address is caught before any
    // connection is made.
    setOptions({{"AZ_EMAIL", QString()}});

    const auto form = send(QStringLiteral("Stampa"), QStringLiteral("testo"));

    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(m_prompter.last().text.contains(QStringLiteral("indirizzo EMail dell'agenzia")));
    EXPECT_EQ(sink.connections(), 0);
}

TEST_F(SupportRequestTest, EmptySubjectOrMessageIsRefused)
{
    useExchange(tests::ExchangeScript());
    // An empty subject is refused first.
    auto form = send(QString(), QStringLiteral("testo"));
    EXPECT_EQ(m_prompter.last().text, QStringLiteral("Immettere un Oggetto"));
    // A single-space subject with an empty message leads to the message prompt, and the exchange
    // is never contacted.
    form->subjectEdit()->setText(QStringLiteral(" "));
    form->messageEdit()->clear();
    form->confirmButton()->click();
    EXPECT_EQ(m_prompter.last().text, QStringLiteral("Immettere un Messaggio"));
    EXPECT_EQ(m_peer->commandCount(), 0);
}

TEST_F(SupportRequestTest, WithoutTheAgencysNameTheOptionsOpenAndConfermaWaits)
{
    setOptions({{"AZ_RAGSOC", QString()}});
    QString opened;
    // The options window is modal: closed as soon as it shows.
    const tests::WhenReady closer([] { return QApplication::activeModalWidget() != nullptr; },
                                  [&] {
                                      QWidget *modal = QApplication::activeModalWidget();
                                      opened = modal->objectName();
                                      modal->close();
                                  },
                                  50);
    QPointer<TFormRichiestaAssistenza> form =
        desk::common::openChildForm<TFormRichiestaAssistenza>();
    // Waits until the watcher has closed the options window that opening the form brought up.
    tests::runUntil([&] { return closer.acted(); }, 10000);

    EXPECT_EQ(m_prompter.last().text,
              QStringLiteral("Per inviare una Richiesta di Assistenza, è necessario compilare i "
                             "dati anagrafici aziendali"));
    EXPECT_EQ(opened, QStringLiteral("FormOpzioni"));
    ASSERT_FALSE(form.isNull());
    // Without the agency name, confirm stays disabled after the prompt and the options window.
    EXPECT_FALSE(form->confirmButton()->isEnabled());

    // The options saved with a name: the window reads it again.
    setOptions({{"AZ_RAGSOC", QStringLiteral("Agenzia Rossi")}});
    // The show handler reads the options again, so calling it directly picks up the saved name and
    // enables confirm.
    form->FormShow();
    EXPECT_TRUE(form->confirmButton()->isEnabled());
}

// Regression: when xdg-email could not start or found no mail program (exit status 3), the
// window closed as if the request had gone.
TEST_F(SupportRequestTest, AMailClientThatFailsKeepsTheWindowAndItsText)
{
    const struct {
        const char *name;
        // The three cases cover an exit status of 3, an exit status of 4, and a program that does
        // not exist at all.
        const char *status; // the stand-in's exit status; none: the program is missing
    } cases[] = {{"no mail program", "3"}, {"action failed", "4"}, {"not started", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const tests::MailClientStandIn mailClient;
        if (c.status)
            qputenv("ZELK_XDG_EMAIL_STATUS", c.status);
        useExchange(tests::ExchangeScript().faultAt(1, QStringLiteral("close")));
        QPointer<TFormRichiestaAssistenza> form =
            desk::common::openChildForm<TFormRichiestaAssistenza>();
        QCoreApplication::processEvents();
        if (!c.status)
            form->setMailClient(
                platform::net::MailClientLauncher(QStringLiteral("/nonexistent/xdg-email")));
        form->subjectEdit()->setText(QStringLiteral("Stampa"));
        form->messageEdit()->setPlainText(QStringLiteral("riga uno\nriga due"));
        const std::size_t before = m_prompter.prompts().size();
        form->confirmButton()->click();
        tests::TestMainWindowServices::processDeletions();
        qunsetenv("ZELK_XDG_EMAIL_STATUS");

        ASSERT_FALSE(form.isNull());
        // Exactly one new prompt, an error that is not the success text. The window keeps its text
        // and confirm is enabled again.
        ASSERT_EQ(m_prompter.prompts().size(), before + 1);
        EXPECT_EQ(m_prompter.last().icon, desk::common::MessageIcon::Error);
        EXPECT_FALSE(m_prompter.last().text.contains(QStringLiteral("spedito")));
        EXPECT_EQ(form->subjectEdit()->text(), QStringLiteral("Stampa"));
        EXPECT_EQ(form->messageEdit()->toPlainText(), QStringLiteral("riga uno\nriga due"));
        EXPECT_TRUE(form->confirmButton()->isEnabled());
        if (c.status) {
            EXPECT_EQ(mailClient.calls().size(), 1);
        }
        // Closes the windows at the end of each case, so the next case opens a fresh one.
        m_services.closeAllChildForms();
        tests::TestMainWindowServices::processDeletions();
    }
}

} // namespace
