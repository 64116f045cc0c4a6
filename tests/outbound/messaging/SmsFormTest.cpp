// The SMS form's text box and what it says of the gateway's replies, on the real window and
// the fake gateway.
#include "tests/outbound/messaging/MessagingFixture.h"
#include "tests/platform/net/MapServicePeer.h"
#include "tests/platform/net/SmsGatewayStub.h"
#include "tests/support/TempDir.h"

#include "outbound/messaging/MailingHandOver.h"
#include "outbound/messaging/TFormInvioSMS.h"

#include "desk/common/FormStorage.h"
#include "desk/common/OpenChildForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <QTextCursor>

using outbound::messaging::TFormInvioSMS;
using tests::MessagingFixture;

namespace {

class SmsFormInput : public MessagingFixture {
protected:
    QPlainTextEdit *memo()
    {
        outbound::messaging::openSmsForm({QStringLiteral("393331")}, QStringLiteral("u"),
                                         QStringLiteral("p"));
        return desk::common::findChildForm<TFormInvioSMS>()->findChild<QPlainTextEdit *>();
    }
    // The error messages said once the posted events are delivered.
    QStringList errorsSaid() const
    {
        QCoreApplication::sendPostedEvents();
        QStringList list;
        for (const auto &p : m_prompter->prompts())
            if (p.icon == desk::common::MessageIcon::Error)
                list << p.text;
        return list;
    }
};

class SmsFormReplies : public MessagingFixture {};

QString repeated(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

} // namespace

// Regression: a paste at the start of the text or of one of its lines kept the paste and cut
// the user's own text from the end (the document reports such an insertion as the whole line
// removed and put back), and an emoji pasted into 159 characters left half of itself behind.
TEST_F(SmsFormInput, APasteKeepsWhatFitsOfItselfWhereverItLandsAndNeverTheUsersText)
{
    const QString lines = repeated('a', 80) + QLatin1Char('\n') + repeated('b', 77);
    const struct {
        const char *name;
        QString before;
        int at;
        QString pasted;
        QString after;
        int caret;
        QString refused; // the character named in the message; empty: no message
    } cases[] = {
        {"at the start", repeated('c', 155), 0, QStringLiteral("0123456789"),
         QStringLiteral("01234") + repeated('c', 155), 5, QString()},
        {"at the start of a line", lines, 81, QStringLiteral("XYZ"),
         repeated('a', 80) + QStringLiteral("\nX") + repeated('b', 77), 82, QString()},
        {"repeating the text it lands in", repeated('c', 155), 0, QStringLiteral("cccccccccX"),
         repeated('c', 160), 5, QString()},
        {"a line break counts two", repeated('c', 157), 100, QStringLiteral("\nZZ"),
         repeated('c', 100) + QStringLiteral("\nZ") + repeated('c', 57), 102, QString()},
        {"at the end", repeated('c', 150), 150, QStringLiteral("Città: 150.000 €"),
         repeated('c', 150) + QStringLiteral("Città: 150"), 160, QString()},
        {"that fits whole", QStringLiteral("Casa al mare"), 4, QStringLiteral(" in Forlì"),
         QStringLiteral("Casa in Forlì al mare"), 13, QString()},
        {"an emoji into 159 characters", repeated('d', 159), 159, QStringLiteral("\U0001F600"),
         repeated('d', 159), 159, QStringLiteral("\U0001F600")},
        {"a character the gateway cannot carry", QStringLiteral("Casa al mare"), 5,
         QStringLiteral("vista \u2192 "), QStringLiteral("Casa al mare"), 5,
         QStringLiteral("\u2192")},
    };
    QPlainTextEdit *text = memo();
    for (const auto &c : cases) {
        text->setPlainText(c.before);
        const std::size_t said = m_prompter->prompts().size();
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(c.at);
        text->setTextCursor(cursor);
        QApplication::clipboard()->setText(c.pasted);
        text->paste();
        EXPECT_EQ(text->toPlainText().toStdString(), c.after.toStdString()) << c.name;
        EXPECT_EQ(text->textCursor().position(), c.caret) << c.name;
        const QStringList errors = errorsSaid().mid(qsizetype(said));
        if (c.refused.isEmpty())
            EXPECT_TRUE(errors.isEmpty()) << c.name << ": " << errors.join(u'|').toStdString();
        else
            EXPECT_EQ(errors, QStringList{QStringLiteral("«Messaggio»: il carattere «%1» non è "
                                                         "ammesso.")
                                              .arg(c.refused)})
                << c.name;
    }
}

// A character the gateway cannot carry is refused when typed too, and the counter stays.
TEST_F(SmsFormInput, ATypedCharacterTheGatewayCannotCarryIsRefused)
{
    QPlainTextEdit *text = memo();
    text->setPlainText(QStringLiteral("Prezzo"));
    text->moveCursor(QTextCursor::End);
    // The key's text as a keyboard layout with the arrow gives it.
    QTest::sendKeyEvent(QTest::Click, text, Qt::Key_unknown, QStringLiteral("\u2192"),
                        Qt::NoModifier);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Prezzo"));
    EXPECT_EQ(errorsSaid(), QStringList{QStringLiteral("«Messaggio»: il carattere «\u2192» non è "
                                                       "ammesso.")});
    EXPECT_EQ(text->window()->findChild<QLabel *>(QStringLiteral("LabelCaratteri"))->text(),
              QStringLiteral("Caratteri Disponibili: 154"));
}

// Regression: the program read the gateway's address from the user's own settings, while the
// fake-peers command and the README put it into Setup.ini's [Connessione].
TEST_F(SmsFormReplies, TheMessageGoesToTheGatewaySetupIniNames)
{
    tests::SmsGatewayStub stub({QStringLiteral("body:01 0")});
    tests::ClosedPort elsewhere;
    desk::common::FormStorage::openSettings()->setValue(QStringLiteral("Connessione/Gateway SMS"),
                                                        elsewhere.baseAddress());
    tests::writeFile(m_services->programFolder() + QStringLiteral("/Setup.ini"),
                     QStringLiteral("[DB]\r\nNomeUtente=sysdba\r\n[Connessione]\r\nHost=127.0.0.1"
                                    "\r\nGateway SMS=%1\r\n")
                         .arg(stub.baseAddress())
                         .toUtf8());
    outbound::messaging::openSmsForm({QStringLiteral("393331")}, QStringLiteral("u"),
                                     QStringLiteral("p"));
    auto *form = desk::common::findChildForm<TFormInvioSMS>();
    form->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("Visita domani"));
    form->ButtonConfermaClick();
    ASSERT_EQ(stub.commands(), QStringList{"1"});
    EXPECT_EQ(tests::SmsGatewayStub::value(stub.requests().first(), "MSG"),
              QStringLiteral("Visita domani"));
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Messaggio inviato con successo"));
}

// Regression: a page without a reply read "Attenzione: Codice di errore: 00," with nothing
// after it, and a gateway not reached "Codice di errore: 00,Error: ...".
TEST_F(SmsFormReplies, APageWithoutAReplyAndAGatewayNotReachedEachSaySo)
{
    const struct {
        const char *reply; // nullptr: nobody listens at the gateway's address
        const char *text;  // what the message starts with
        const char *detail;
    } cases[] = {
        {"page:<HTML><HEAD><TITLE>Manutenzione</TITLE></HEAD></HTML>",
         "Attenzione: la risposta del gateway SMS non contiene l'esito della richiesta.", ""},
        {nullptr, "Attenzione: impossibile collegarsi al gateway SMS.\n\n",
         "Connessione rifiutata da 127.0.0.1:"},
        {"status:500", "Attenzione: la comunicazione con il gateway SMS non è riuscita.\n\n",
         "codice HTTP 500"},
    };
    for (const auto &c : cases) {
        std::optional<tests::SmsGatewayStub> stub;
        std::optional<tests::ClosedPort> closed;
        if (c.reply) {
            stub.emplace(QStringList{QString::fromLatin1(c.reply)});
            useGateway(stub->baseAddress());
        } else {
            closed.emplace();
            useGateway(closed->baseAddress());
        }
        outbound::messaging::openSmsForm({QStringLiteral("393331")}, QStringLiteral("u"),
                                         QStringLiteral("p"));
        auto *form = desk::common::findChildForm<TFormInvioSMS>();
        auto *text = form->findChild<QPlainTextEdit *>();
        text->setPlainText(QStringLiteral("Ciao"));
        form->ButtonConfermaClick();
        const auto &said = m_prompter->last();
        EXPECT_EQ(said.icon, desk::common::MessageIcon::Error) << c.text;
        EXPECT_TRUE(said.text.startsWith(QString::fromUtf8(c.text))) << said.text.toStdString();
        EXPECT_TRUE(said.text.contains(QString::fromUtf8(c.detail))) << said.text.toStdString();
        EXPECT_FALSE(said.text.contains(QStringLiteral("Codice di errore")))
            << said.text.toStdString();
        EXPECT_FALSE(said.text.contains(QStringLiteral("Error:"))) << said.text.toStdString();
        // The window stays open with the text typed.
        ASSERT_EQ(desk::common::findChildForm<TFormInvioSMS>(), form);
        EXPECT_EQ(text->toPlainText(), QStringLiteral("Ciao"));
        form->close();
        tests::TestMainWindowServices::processDeletions();
    }
}
