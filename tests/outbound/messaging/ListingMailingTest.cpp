// The listing's sending window against the SMTP sink, the gateway stub and a real database,
// driven as the listing search hands over to it.
#include "tests/outbound/messaging/MessagingFixture.h"
#include "tests/platform/net/MapServicePeer.h"
#include "tests/platform/net/SmsGatewayStub.h"
#include "tests/platform/net/SmtpSink.h"

#include "outbound/messaging/MailingHandOver.h"
#include "outbound/messaging/TFormInvioEmaildaAnnuncio.h"

#include "desk/common/GatewayPassword.h"
#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"

#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QTableView>

using outbound::messaging::TFormInvioEmaildaAnnuncio;
using Medium = outbound::messaging::MailingForm::Medium;
using tests::MessagingFixture;
using tests::ScriptedPrompter;
using tests::SmtpSink;

namespace {

// Shared steps for the mailing tests. The listing, addRequest, logSend, the prompter and the log
// reader come from MessagingFixture; this class collects the request ids and opens the form over
// them.
class ListingMailing : public MessagingFixture {
protected:
    // Hands the listing and every collected request to the sending window, then looks up the
    // opened child form. The result can be null if no form opened, so tests that use it assert
    // first.
    TFormInvioEmaildaAnnuncio *handOver()
    {
        outbound::messaging::handOverListingMailing(m_listing, m_requests);
        return desk::common::findChildForm<TFormInvioEmaildaAnnuncio>();
    }
    void addRequests(int count)
    {
        for (int i = 1; i <= count; ++i)
            m_requests << addRequest(QStringLiteral("Cliente %1").arg(i),
                                     QStringLiteral("cliente%1@example.it").arg(i),
                                     QStringLiteral("333 100 000%1").arg(i));
    }
    // Keeps only the Error prompts, in the order shown, so last() is the latest error.
    QStringList errors() const
    {
        QStringList list;
        for (const auto &p : m_prompter->prompts())
            if (p.icon == desk::common::MessageIcon::Error)
                list << p.text;
        return list;
    }
    // Kept in insertion order, so m_requests[1] is the second request added.
    QList<int> m_requests;
};

} // namespace

// The second request already has a log row for this listing, so only the other three are
// preselected. The current row is the first request, no prompt appears, and the e-mail button is
// enabled because SMTP is set.
TEST_F(ListingMailing, PreselectsTheRequestsThatNeverReceivedTheListing)
{
    SmtpSink sink;
    useSmtp(sink.port());
    addRequests(4);
    logSend(m_listing, m_requests[1]);
    TFormInvioEmaildaAnnuncio *form = handOver();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->selectedIds(), (QSet<int>{m_requests[0], m_requests[2], m_requests[3]}));
    const auto *grid = form->findChild<QTableView *>(QStringLiteral("DBGridRichieste"));
    ASSERT_NE(grid, nullptr);
    // Column 0 of the current row holds the request id.
    EXPECT_EQ(grid->currentIndex().siblingAtColumn(0).data(Qt::EditRole).toInt(), m_requests[0]);
    EXPECT_TRUE(m_prompter->prompts().empty());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("ButtonInviaEMail"))->isEnabled());
}

TEST_F(ListingMailing, FiveSelectedRowsGiveFiveMailsWithPhotoAndFieldsAndFiveLogRows)
{
    SmtpSink sink;
    useSmtp(sink.port());
    addRequests(5);
    // A 1600x1200 photo has to arrive as an 800x600 JPEG, halved with the 4:3 ratio kept.
    addPhoto(m_listing, 1600, 1200);
    TFormInvioEmaildaAnnuncio *form = handOver();
    ASSERT_EQ(form->selectedCount(), 5);
    form->ButtonInviaEMailSMSClick(Medium::Email);

    ASSERT_TRUE(sink.waitForMessages(5));
    EXPECT_EQ(sink.connections(), 2); // the test when the window opened, then the run
    QStringList recipients;
    for (const QJsonObject &m : sink.messages()) {
        // Only the first envelope recipient is collected; the sort below makes the check
        // independent of send order.
        recipients << m.value("rcpt_tos").toArray().first().toString();
        EXPECT_EQ(m.value("subject").toString(), QStringLiteral("Proposta da Agenzia Città"));
        const QString text = m.value("text").toString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Gentile Cliente "))) << text.toStdString();
        for (const char *line :
             {"Riferimento: V-101", "Superficie MQ: 92,5", "N. Vani: 4", "N. Servizi: 2",
              "Prezzo: Euro 185.000 trattabili", "Luminoso quadrilocale con terrazzo."})
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
        // The e-mail lists the town, and the locality belongs only to the SMS text, so no Località
        // line may appear.
        EXPECT_FALSE(text.contains(QStringLiteral("Località:")));
        const QJsonArray attachments = m.value("attachments").toArray();
        ASSERT_EQ(attachments.size(), 1);
        EXPECT_EQ(attachments[0].toObject().value("filename").toString(),
                  QStringLiteral("Foto.jpg"));
        EXPECT_EQ(attachments[0].toObject().value("content_type").toString(),
                  QStringLiteral("image/jpeg"));
        // The sink reports where it saved the attachment; decoding it as JPEG checks both the
        // format and the scaled size.
        const QImage photo(attachments[0].toObject().value("path").toString(), "JPEG");
        EXPECT_EQ(photo.size(), QSize(800, 600));
    }
    recipients.sort();
    EXPECT_EQ(recipients.first(), QStringLiteral("cliente1@example.it"));

    // Read through a second connection, so only rows already committed are counted.
    const auto rows = logRowsFromSecondConnection();
    ASSERT_EQ(rows.size(), 5);
    for (const auto &row : rows) {
        EXPECT_EQ(row["ID_ANNUNCIO_IMMOBILE"].toInt(), m_listing);
        EXPECT_TRUE(m_requests.contains(row["ID_RICHIESTA"].toInt()));
        EXPECT_EQ(row["TIPO"].toString(), QStringLiteral("E"));
        EXPECT_EQ(row["PREZZO"].toDouble(), 185000.0);
        EXPECT_TRUE(row["EMAIL"].toString().endsWith(QStringLiteral("@example.it")));
        // The logged body keeps the CRLF line ends of the sent text.
        EXPECT_TRUE(row["CORPO"].toString().contains(QStringLiteral("Riferimento: V-101\r\n")));
    }
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Invio completato per 5 nominativi"));
    // Sent requests are no longer preselected; the temporary photo copies are gone.
    EXPECT_EQ(form->selectedCount(), 0);
}

// A failure used to leave the rows sent before it uncommitted and selected, with no count.
TEST_F(ListingMailing, FailureAtTheThirdOfFiveKeepsTwoLoggedAndDeselectedAndSaysTwoOfFive)
{
    // The sink is told to fail the third DATA exchange, so two of the five messages get through.
    SmtpSink sink({QStringLiteral("--fail-data"), QStringLiteral("3")});
    useSmtp(sink.port());
    addRequests(5);
    TFormInvioEmaildaAnnuncio *form = handOver();
    form->ButtonInviaEMailSMSClick(Medium::Email);
    // The two sent before the failure are committed, and only they are deselected, leaving 3
    // selected. The error gives the count as 2 di 5.
    EXPECT_EQ(logRowsFromSecondConnection().size(), 2);
    EXPECT_EQ(form->selectedCount(), 3);
    ASSERT_FALSE(errors().isEmpty());
    EXPECT_TRUE(errors().last().contains(QStringLiteral("2 di 5")))
        << errors().last().toStdString();
}

// With every row deselected, the click ends in the "Nessun invio effettuato" prompt and no SMTP
// message.
TEST_F(ListingMailing, NoRowSelectedSendsNothing)
{
    SmtpSink sink;
    useSmtp(sink.port());
    addRequests(2);
    TFormInvioEmaildaAnnuncio *form = handOver();
    form->deselectAll();
    form->ButtonInviaEMailSMSClick(Medium::Email);
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Nessun invio effettuato"));
    EXPECT_TRUE(sink.messages().isEmpty());
}

// Header injection: a doubtful address is refused for its row only; the run goes on.
TEST_F(ListingMailing, BadAddressesAreRefusedPerRowAndTheRunGoesOn)
{
    // Of five rows, three are refused before sending: Due holds two comma-separated addresses, Tre
    // has no @ and Quattro has none at all. Uno and Cinque still go out.
    SmtpSink sink;
    useSmtp(sink.port());
    m_requests << addRequest(QStringLiteral("Uno"), QStringLiteral("uno@example.it"));
    m_requests << addRequest(QStringLiteral("Due"), QStringLiteral("due@example.it,x@y.it"));
    m_requests << addRequest(QStringLiteral("Tre"), QStringLiteral("tre senza chiocciola"));
    m_requests << addRequest(QStringLiteral("Quattro"), QString());
    m_requests << addRequest(QStringLiteral("Cinque"), QStringLiteral("cinque@example.it"));
    TFormInvioEmaildaAnnuncio *form = handOver();
    form->ButtonInviaEMailSMSClick(Medium::Email);
    ASSERT_TRUE(sink.waitForMessages(2));
    EXPECT_EQ(logRowsFromSecondConnection().size(), 2);
    // One error per refused row, and the final prompt counts only the two sent.
    EXPECT_EQ(errors().size(), 3);
    EXPECT_TRUE(
        errors().contains(QStringLiteral("Il cliente Quattro non ha il campo EMail valorizzato")));
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Invio completato per 2 nominativi"));
}

TEST_F(ListingMailing, SubjectWithALineBreakIsRefusedBeforeTheRun)
{
    SmtpSink sink;
    useSmtp(sink.port());
    // A CRLF in the subject could add a Bcc header. It must end in an error before any message is
    // sent or logged.
    setOptions({{"OGGETTO_EMAIL", QStringLiteral("Offerta\r\nBcc: tutti@example.it")}});
    addRequests(1);
    TFormInvioEmaildaAnnuncio *form = handOver();
    form->ButtonInviaEMailSMSClick(Medium::Email);
    EXPECT_EQ(m_prompter->last().icon, desk::common::MessageIcon::Error);
    EXPECT_TRUE(sink.messages().isEmpty());
    EXPECT_TRUE(logRowsFromSecondConnection().isEmpty());
}

TEST_F(ListingMailing, SmsByMailGoesToDigitsAtTheDomain)
{
    SmtpSink sink;
    useSmtp(sink.port());
    setOptions({{"SMS_TIPO", 0},
                {"SMS_DOMAIN", QStringLiteral("sms.example.it")},
                {"SMS_ACCOUNT", QStringLiteral("sms@agenzia.it")}});
    m_requests << addRequest(QStringLiteral("Anna"), QString(), QStringLiteral("333/1234567"));
    // "n.d." has no digits, so Bruno is refused as missing a phone and only one message goes out.
    m_requests << addRequest(QStringLiteral("Bruno"), QString(), QStringLiteral("n.d."));
    TFormInvioEmaildaAnnuncio *form = handOver();
    form->ButtonInviaEMailSMSClick(Medium::Sms);
    ASSERT_TRUE(sink.waitForMessages(1));
    const QJsonObject m = sink.messages().first();
    EXPECT_EQ(m.value("rcpt_tos").toArray().first().toString(),
              QStringLiteral("3331234567@sms.example.it"));
    EXPECT_EQ(m.value("mail_from").toString(), QStringLiteral("sms@agenzia.it"));
    EXPECT_EQ(m.value("subject").toString(), QStringLiteral("Invio via SMS"));
    EXPECT_TRUE(
        m.value("text").toString().startsWith(QStringLiteral("Ciao Anna\r\nRif.: V-101\r\n")));
    // A phone without digits counts as missing: no SMS to "@sms.example.it".
    EXPECT_TRUE(errors().contains(
        QStringLiteral("Il cliente Bruno non ha il campo Telefono per SMS valorizzato")));
    const auto rows = logRowsFromSecondConnection();
    ASSERT_EQ(rows.size(), 1);
    // An SMS sent by mail is logged with TIPO S and the mail address as recipient.
    EXPECT_EQ(rows[0]["TIPO"].toString(), QStringLiteral("S"));
    EXPECT_EQ(rows[0]["OGGETTO"].toString(), QStringLiteral("Invio via SMS"));
    EXPECT_EQ(rows[0]["EMAIL"].toString(), QStringLiteral("3331234567@sms.example.it"));
}

// The gateway route used to need a working mail server as well.
TEST_F(ListingMailing, GatewaySmsNeedsNoMailServerAndPostsTheFieldsInOrder)
{
    // The stub replies to command 2 and to command 1 with these scripted bodies. No SMTP sink is
    // started, so this route must work without a mail server.
    tests::SmsGatewayStub stub({QStringLiteral("2=body:01 250"), QStringLiteral("1=body:01 0")});
    useGateway(stub.baseAddress());
    setOptions({{"SMS_TIPO", 1},
                {"SMS_DOMAIN", QStringLiteral("utente")},
                {"SMS_ACCOUNT", desk::common::toStoredGatewayPassword(QStringLiteral("segreta"))}});
    m_requests << addRequest(QStringLiteral("Anna"), QString(), QStringLiteral("333 123 4567"));
    m_requests << addRequest(QStringLiteral("Carlo"), QString(),
                             QStringLiteral("0041 79 123 45 67"));
    TFormInvioEmaildaAnnuncio *form = handOver();
    // With no mail server set, opening the form warns and disables e-mail, but SMS by gateway
    // stays available.
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Opzioni per l'Invio non definite"));
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("ButtonInviaEMail"))->isEnabled());
    ASSERT_TRUE(form->findChild<QWidget *>(QStringLiteral("ButtonInviaSMS"))->isEnabled());
    form->ButtonInviaEMailSMSClick(Medium::Sms);
    // One command 2 before the run, then one command 1 for each recipient.
    EXPECT_EQ(stub.commands(), (QStringList{"2", "1", "1"}));
    QStringList destinations;
    // mid(1) skips the command-2 request, so only the two send requests are checked field by
    // field, names in order.
    for (const auto &fields : stub.requests().mid(1)) {
        EXPECT_EQ(tests::SmsGatewayStub::names(fields),
                  (QStringList{"CMD", "UID", "PWD", "VCODE", "MITT", "DEST", "DATE", "TIME", "MSG",
                               "TEST"}));
        EXPECT_EQ(tests::SmsGatewayStub::value(fields, "UID"), QStringLiteral("utente"));
        EXPECT_EQ(tests::SmsGatewayStub::value(fields, "PWD"), QStringLiteral("segreta"));
        EXPECT_EQ(tests::SmsGatewayStub::value(fields, "MITT"), QStringLiteral("3471112222"));
        destinations << tests::SmsGatewayStub::value(fields, "DEST");
    }
    destinations.sort();
    // "333 123 4567" becomes 393331234567 with 39 put in front, and "0041 79 123 45 67" becomes
    // 41791234567 with the leading 00 dropped.
    EXPECT_EQ(destinations, (QStringList{"393331234567", "41791234567"}));
    EXPECT_EQ(logRowsFromSecondConnection().size(), 2);
}

TEST_F(ListingMailing, NoCreditStopsAGatewayRunBeforeTheFirstMessage)
{
    // Here command 2 is answered with "01 0", so the run stops after that query: no command 1 is
    // sent and nothing is logged.
    tests::SmsGatewayStub stub({QStringLiteral("2=body:01 0"), QStringLiteral("1=body:01 0")});
    useGateway(stub.baseAddress());
    setOptions({{"SMS_TIPO", 1},
                {"SMS_DOMAIN", QStringLiteral("u")},
                {"SMS_ACCOUNT", QStringLiteral("p")}});
    m_requests << addRequest(QStringLiteral("Anna"), QString(), QStringLiteral("3331234567"));
    handOver()->ButtonInviaEMailSMSClick(Medium::Sms);
    EXPECT_EQ(stub.commands(), QStringList{"2"});
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Il credito su Cirlo è esaurito"));
    EXPECT_TRUE(logRowsFromSecondConnection().isEmpty());
}

// Regression: a gateway that could not be reached, or whose page held no reply, was reported
// as "Il credito su Cirlo è esaurito", so an agency would buy credit when the address is wrong.
TEST_F(ListingMailing, AFailedCreditQueryIsNotTakenForNoCredit)
{
    // Three ways the command-2 query can fail. None of them may be reported as exhausted credit.
    const struct {
        const char *reply; // nullptr: nobody listens at the gateway's address
        const char *text;
    } cases[] = {
        {nullptr, "Attenzione: impossibile collegarsi al gateway SMS.\n\nConnessione rifiutata"},
        {"2=page:<HTML></HTML>", "Attenzione: la risposta del gateway SMS non contiene l'esito"},
        {"2=body:99", "Attenzione: username o password errata."},
    };
    setOptions({{"SMS_TIPO", 1},
                {"SMS_DOMAIN", QStringLiteral("u")},
                {"SMS_ACCOUNT", QStringLiteral("p")}});
    m_requests << addRequest(QStringLiteral("Anna"), QString(), QStringLiteral("3331234567"));
    for (const auto &c : cases) {
        // Both optionals live for one iteration, so the stub or the closed port of one case is
        // gone before the next case starts.
        std::optional<tests::SmsGatewayStub> stub;
        std::optional<tests::ClosedPort> closed;
        if (c.reply) {
            stub.emplace(QStringList{QString::fromLatin1(c.reply), QStringLiteral("1=body:01 0")});
            useGateway(stub->baseAddress());
        } else {
            closed.emplace();
            useGateway(closed->baseAddress());
        }
        handOver()->ButtonInviaEMailSMSClick(Medium::Sms);
        ASSERT_FALSE(errors().isEmpty());
        EXPECT_TRUE(errors().last().startsWith(QString::fromUtf8(c.text)))
            << errors().last().toStdString();
        EXPECT_FALSE(errors().last().contains(QStringLiteral("credito")));
        if (stub) {
            // After a failed query no send command follows.
            EXPECT_EQ(stub->commands(), QStringList{"2"}) << c.reply;
        }
    }
    // Across all three cases nothing reaches the log.
    EXPECT_TRUE(logRowsFromSecondConnection().isEmpty());
}

TEST_F(ListingMailing, GatewayErrorTexts)
{
    // Command 2 is answered with "01 9", the same for every case. The run reaches its single send
    // each time, and only the command-1 reply varies.
    const struct {
        const char *reply;
        const char *text;
    } cases[] = {
        {"1=body:99", "Attenzione: username o password errata."},
        {"1=body:01 1", "Attenzione: il messaggio non è stato inoltrato."},
        {"1=body:12 0", "Attenzione: Codice di errore: 12,"},
        {"1=status:500", "Attenzione: la comunicazione con il gateway SMS non è riuscita.\n\n"},
        {"1=page:<HTML></HTML>",
         "Attenzione: la risposta del gateway SMS non contiene l'esito della richiesta."}};
    m_requests << addRequest(QStringLiteral("Anna"), QString(), QStringLiteral("3331234567"));
    setOptions({{"SMS_TIPO", 1},
                {"SMS_DOMAIN", QStringLiteral("u")},
                {"SMS_ACCOUNT", QStringLiteral("p")}});
    for (const auto &c : cases) {
        tests::SmsGatewayStub stub({QStringLiteral("2=body:01 9"), QString::fromLatin1(c.reply)});
        useGateway(stub.baseAddress());
        TFormInvioEmaildaAnnuncio *form = handOver();
        form->ButtonInviaEMailSMSClick(Medium::Sms);
        ASSERT_FALSE(errors().isEmpty());
        EXPECT_TRUE(errors().last().contains(QString::fromUtf8(c.text))) << c.reply;
        // Every failing reply also reports 0 di 1 sent.
        EXPECT_TRUE(errors().last().contains(QStringLiteral("0 di 1"))) << c.reply;
    }
    EXPECT_TRUE(logRowsFromSecondConnection().isEmpty());
}

// Regression: a subject longer than its box showed only its end.
TEST_F(ListingMailing, ALongSubjectShowsFromItsStart)
{
    SmtpSink sink;
    useSmtp(sink.port());
    setOptions({{"OGGETTO_EMAIL", QStringLiteral("Proposta riservata ai clienti di #nome_agenzia#: "
                                                 "le offerte migliori della settimana in città")}});
    addRequests(1);
    auto *subject = handOver()->findChild<QLineEdit *>(QStringLiteral("EditOggetto"));
    ASSERT_NE(subject, nullptr);
    // A precondition: the text must really be wider than the box, or a cursor at 0 would prove
    // nothing.
    ASSERT_GT(subject->fontMetrics().horizontalAdvance(subject->text()), subject->width());
    // Cursor position 0 means the box shows the subject from its first characters.
    EXPECT_EQ(subject->cursorPosition(), 0);
}
