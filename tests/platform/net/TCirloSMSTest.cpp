/*
 * Drives TCirloSMS against SmsGatewayStub, a local stub that answers from a list of scripted
 * replies and records the target, CMD value and form fields of each request. Replies are written
 * as "body:…", "status:…", "stall:…", "close", "page:…" or "garbage:…". An "N=" prefix ties a
 * reply to requests whose CMD is N, as the credit and message tests show. The tests cover sending,
 * the credit query, fetching with acknowledgement, failures that must give code 00 with an "Error:
 * " text, the gateway's code page, and telling an unreachable gateway from one that answered
 * badly.
 */
#include "platform/net/TCirloSMS.h"
#include "tests/platform/net/MapServicePeer.h"
#include "tests/platform/net/SmsGatewayStub.h"

#include <gtest/gtest.h>

using platform::net::TCirloSMS;
using platform::net::TSms;
using tests::SmsGatewayStub;

namespace {

// Every test builds its client here, so all share the stub's address, the short timeouts and the
// credentials agenzia/segreto that the first test expects in UID and PWD.
TCirloSMS client(const SmsGatewayStub &stub)
{
    platform::net::HttpOptions options = TCirloSMS::defaultOptions();
    // Two seconds each keeps a stalled stub ("stall:5") from holding a test longer, and turns the
    // stall into a failed exchange.
    options.connectTimeout = std::chrono::milliseconds(2000);
    options.totalTimeout = std::chrono::milliseconds(2000);
    TCirloSMS sms(stub.baseAddress() + QStringLiteral("/"), options);
    sms.CirloUser = QStringLiteral("agenzia");
    sms.CirloPwd = QStringLiteral("segreto");
    return sms;
}

} // namespace

TEST(TCirloSMS, SendSmsPostsTheFieldsInOrderToTheGatewayScript)
{
    SmsGatewayStub stub({QStringLiteral("body:01 0")});
    TSms sms{QStringLiteral("3471112222"), QStringLiteral("393331234567,41791234567"),
             QStringLiteral("Città: è libero"), QDateTime()};
    const auto response = client(stub).sendSms(sms);
    EXPECT_TRUE(response.isSent());
    ASSERT_EQ(stub.requests().size(), 1);
    const auto fields = stub.requests().first();
    // The whole name list is compared, so field order is checked as well as the values.
    EXPECT_EQ(SmsGatewayStub::names(fields), (QStringList{"CMD", "UID", "PWD", "VCODE", "MITT",
                                                          "DEST", "DATE", "TIME", "MSG", "TEST"}));
    EXPECT_EQ(stub.targets().first(), QStringLiteral("/cgi/cirlosms_gw.php"));
    EXPECT_EQ(SmsGatewayStub::value(fields, "CMD"), QStringLiteral("1"));
    EXPECT_EQ(SmsGatewayStub::value(fields, "UID"), QStringLiteral("agenzia"));
    EXPECT_EQ(SmsGatewayStub::value(fields, "PWD"), QStringLiteral("segreto"));
    EXPECT_EQ(SmsGatewayStub::value(fields, "VCODE"), QString());
    EXPECT_EQ(SmsGatewayStub::value(fields, "MITT"), QStringLiteral("3471112222"));
    EXPECT_EQ(SmsGatewayStub::value(fields, "DEST"), QStringLiteral("393331234567,41791234567"));
    // A null send time in the TSms goes out as the zero date 0000-00-00 and the time 00:00.
    EXPECT_EQ(SmsGatewayStub::value(fields, "DATE"), QStringLiteral("0000-00-00"));
    EXPECT_EQ(SmsGatewayStub::value(fields, "TIME"), QStringLiteral("00:00"));
    EXPECT_EQ(SmsGatewayStub::value(fields, "MSG"), QStringLiteral("Città: è libero"));
    EXPECT_EQ(SmsGatewayStub::value(fields, "TEST"), QStringLiteral("0"));
}

TEST(TCirloSMS, SendTimeGoesAsIsoDateAndColonTimeWhateverTheLocale)
{
    // With this default a locale-formatted time would read 09.05 and fail the 09:05 check.
    QLocale::setDefault(QLocale(QLocale::Finnish)); // separates hours with a point
    SmsGatewayStub stub({QStringLiteral("body:01 0")});
    TSms sms;
    sms.Destination = QStringLiteral("39333");
    sms.SendTime = QDateTime(QDate(2025, 3, 14), QTime(9, 5));
    client(stub).sendSms(sms);
    // Restored right after the call that needs it, so later tests in the same process format with
    // the C locale again.
    QLocale::setDefault(QLocale::c());
    // value(0) is used rather than first(): with no request recorded it yields an empty field
    // list, so the checks fail instead of the test crashing.
    const auto fields = stub.requests().value(0);
    EXPECT_EQ(SmsGatewayStub::value(fields, "DATE"), QStringLiteral("2025-03-14"));
    EXPECT_EQ(SmsGatewayStub::value(fields, "TIME"), QStringLiteral("09:05"));
}

TEST(TCirloSMS, NoMessageSendsNothingAndGivesAnEmptyCode)
{
    SmsGatewayStub stub({QStringLiteral("body:01 0")});
    const auto response = client(stub).sendSms(std::nullopt);
    // An empty Code, not 00, marks that nothing was attempted, unlike the failed exchanges further
    // on.
    EXPECT_TRUE(response.Code.isEmpty());
    EXPECT_TRUE(stub.requests().isEmpty());
}

TEST(TCirloSMS, ReplyCodesOfASending)
{
    // Each reply is a two-digit code, then a number read into Value, then free text. isSent needs
    // code 01 and Value 0, and a missing number reads as 0, as the 99 row shows.
    const struct {
        const char *reply;
        const char *code;
        int value;
        bool sent;
    } cases[] = {{"body:01 0", "01", 0, true},
                 {"body:01 1", "01", 1, false},
                 {"body:99", "99", 0, false},
                 {"body:12 0 destinatario non valido", "12", 0, false}};
    for (const auto &c : cases) {
        SmsGatewayStub stub({QString::fromLatin1(c.reply)});
        const auto response = client(stub).sendSms(TSms{});
        EXPECT_EQ(response.Code.toStdString(), c.code) << c.reply;
        EXPECT_EQ(response.Value, c.value) << c.reply;
        EXPECT_EQ(response.isSent(), c.sent) << c.reply;
        // A refusal by the gateway is still a completed exchange, so ErrorText stays empty for
        // every row.
        EXPECT_TRUE(response.ErrorText.isEmpty()) << c.reply;
    }
}

// The credit query used to fetch and acknowledge the incoming messages first, and drop them.
TEST(TCirloSMS, GetCreditAsksOnlyForTheCreditAndLeavesMessagesAtTheGateway)
{
    // Replies for CMD 3 and 5 are offered, so a credit query that also fetched or acknowledged
    // messages would use them and show up in commands().
    SmsGatewayStub stub({QStringLiteral("2=body:01 250"),
                         QStringLiteral("3=body:01 1\\n2025-01-02\\t10:00\\t39333\\tciao"),
                         QStringLiteral("5=body:01")});
    EXPECT_EQ(client(stub).getCredit(), 250);
    EXPECT_EQ(stub.commands(), QStringList{"2"});
    EXPECT_EQ(SmsGatewayStub::names(stub.requests().first()),
              (QStringList{"CMD", "UID", "PWD", "VCODE"}));
}

TEST(TCirloSMS, GetCreditIsMinusOneForAnotherCodeOrAFailedExchange)
{
    SmsGatewayStub refused({QStringLiteral("body:99")});
    // A code other than 01 and an HTTP 500 both give -1, so the value alone does not tell them
    // apart.
    EXPECT_EQ(client(refused).getCredit(), -1);
    SmsGatewayStub broken({QStringLiteral("status:500")});
    EXPECT_EQ(client(broken).getCredit(), -1);
}

TEST(TCirloSMS, GetMessagesAcknowledgesWhatItFetched)
{
    // The CMD 3 reply has the first line "01 2" and then two tab-separated rows ending in ciao and
    // salve. The CMD 5 reply answers the acknowledgement.
    SmsGatewayStub stub(
        {QStringLiteral("3=body:01 2\\n2025-01-02\\t10:00\\t39333\\tciao\\n2025-01-03\\t11:15\\t"
                        "39444\\tsalve"),
         QStringLiteral("5=body:01")});
    const auto response = client(stub).getMessages();
    ASSERT_EQ(response.Messages.size(), 2);
    EXPECT_EQ(response.Messages[1].Text, QStringLiteral("salve"));
    EXPECT_TRUE(response.ErrorText.isEmpty());
    // The fetch goes before the acknowledgement, and each is sent exactly once.
    EXPECT_EQ(stub.commands(), (QStringList{"3", "5"}));
    EXPECT_EQ(SmsGatewayStub::names(stub.requests().first()),
              (QStringList{"CMD", "UID", "PWD", "APP"}));
    // Only the length of APP, 12 characters, is checked, not its content.
    EXPECT_EQ(SmsGatewayStub::value(stub.requests().first(), "APP").size(), 12);
}

TEST(TCirloSMS, FailedAcknowledgementIsAWarning)
{
    SmsGatewayStub stub({QStringLiteral("3=body:01 1\\n2025-01-02\\t10:00\\t39333\\tciao"),
                         QStringLiteral("5=body:99")});
    // A refused acknowledgement (99 to CMD 5) is reported as a warning text, not as an "Error: "
    // failure.
    EXPECT_EQ(client(stub).getMessages().ErrorText,
              QStringLiteral("Warning: Ack to server error."));
}

TEST(TCirloSMS, FailedExchangesGiveCode00WithTheErrorTextAndNeverThrow)
{
    // A 500 status, a stall past the two-second timeout, a closed connection and a value that is
    // not a number must each end as code 00.
    for (const char *reply : {"status:500", "stall:5", "close", "body:01 zz"}) {
        SmsGatewayStub stub({QString::fromLatin1(reply)});
        // Declared outside EXPECT_NO_THROW so the result can still be checked after the call.
        platform::net::TSmsResponse response;
        EXPECT_NO_THROW(response = client(stub).sendSms(TSms{})) << reply;
        EXPECT_EQ(response.Code, QStringLiteral("00")) << reply;
        EXPECT_TRUE(response.ErrorText.startsWith(QStringLiteral("Error: "))) << reply;
        // "Error: " is 7 characters, so a size above 8 demands at least two characters of
        // explanation after the prefix.
        EXPECT_GT(response.ErrorText.size(), 8) << reply;
    }
}

// The text and the password went out as UTF-8 to a gateway that reads its code page, and its
// reply was read as Latin-1: "Città: Forlì" arrived as "CittÃ : ForlÃ¬", an accented password
// was refused, and "€" in a received message was lost.
TEST(TCirloSMS, TextPasswordAndReplyAreInTheGatewaysCodePage)
{
    // With --password the stub is given the password to expect, so the sending below succeeds only
    // if the accented password arrives intact.
    SmsGatewayStub stub(
        {QStringLiteral("--password"), QStringLiteral("pàsswörd€"), QStringLiteral("1=body:01 0"),
         QStringLiteral("3=body:01 1\\n2025-01-02\\t10:00\\t39333\\tÈ a Forlì, 5 €"),
         QStringLiteral("5=body:01")});
    TCirloSMS sms = client(stub);
    // Replaces the segreto set by client() with the password the stub was given.
    sms.CirloPwd = QStringLiteral("pàsswörd€");
    TSms message;
    message.Sender = QStringLiteral("Città");
    message.Destination = QStringLiteral("39333");
    message.Text = QStringLiteral("Città: Forlì, 150.000 €");
    const auto sent = sms.sendSms(message);
    EXPECT_TRUE(sent.isSent()) << sent.Code.toStdString() << sent.ErrorText.toStdString();
    const auto fields = stub.requests().value(0);
    EXPECT_EQ(SmsGatewayStub::value(fields, "MSG"), QStringLiteral("Città: Forlì, 150.000 €"));
    EXPECT_EQ(SmsGatewayStub::value(fields, "MITT"), QStringLiteral("Città"));
    const auto received = sms.getMessages();
    ASSERT_EQ(received.Messages.size(), 1) << received.ErrorText.toStdString();
    // The € and the accented letters in the reply must survive decoding from the gateway's code
    // page.
    EXPECT_EQ(received.Messages.first().Text, QStringLiteral("È a Forlì, 5 €"));
}

TEST(TCirloSMS, TextTheGatewayCannotCarryIsRefusedBeforeSending)
{
    SmsGatewayStub stub({QStringLiteral("body:01 0")});
    TSms message;
    // U+2192 (rightwards arrow) is outside the gateway's code page, so this text cannot be
    // encoded.
    message.Text = QStringLiteral("Casa \u2192 mare");
    const auto response = client(stub).sendSms(message);
    EXPECT_EQ(response.Code, QStringLiteral("00"));
    EXPECT_TRUE(response.ErrorText.startsWith(QStringLiteral("Error: ")))
        << response.ErrorText.toStdString();
    // Said of a message to send, not of one to store.
    EXPECT_TRUE(response.ErrorText.contains(QStringLiteral("«\u2192» non può essere inviato")))
        << response.ErrorText.toStdString();
    // The refusal comes before any connection, so it must not be reported as an unreachable
    // gateway.
    EXPECT_FALSE(response.notReached);
    EXPECT_TRUE(stub.requests().isEmpty());
}

// A password the code page cannot carry is refused too, without a piece of it in the message.
TEST(TCirloSMS, APasswordTheGatewayCannotCarryIsRefusedUnquoted)
{
    SmsGatewayStub stub({QStringLiteral("body:01 0")});
    auto sms = client(stub);
    // The arrow makes the password impossible to encode; it replaces the password set by client().
    sms.CirloPwd = QStringLiteral("se\u2192greto");
    const auto response = sms.sendSms(TSms{});
    EXPECT_EQ(response.Code, QStringLiteral("00"));
    EXPECT_TRUE(response.ErrorText.contains(QStringLiteral("password del gateway SMS")))
        << response.ErrorText.toStdString();
    EXPECT_FALSE(response.ErrorText.contains(QStringLiteral("\u2192")))
        << response.ErrorText.toStdString();
    EXPECT_TRUE(stub.requests().isEmpty());
}

// A gateway nobody answers at is told from an exchange that failed once it was reached.
TEST(TCirloSMS, AGatewayNotReachedIsToldFromAFailedExchange)
{
    // ClosedPort gives an address where nothing listens. The client is built directly because
    // there is no stub to pass to client().
    tests::ClosedPort closed;
    TCirloSMS unreachable(closed.baseAddress(), TCirloSMS::defaultOptions());
    const auto notReached = unreachable.sendSms(TSms{});
    EXPECT_EQ(notReached.Code, QStringLiteral("00"));
    EXPECT_TRUE(notReached.notReached) << notReached.ErrorText.toStdString();
    // Each of these replies comes from a server that was reached, even an HTML page with no
    // gateway reply in it, so notReached must stay false.
    for (const char *reply : {"status:500", "close", "page:<HTML></HTML>"}) {
        SmsGatewayStub stub({QString::fromLatin1(reply)});
        EXPECT_FALSE(client(stub).sendSms(TSms{}).notReached) << reply;
    }
}

// Random bytes for a reply used to read "L'indirizzo del server ... non è valido".
TEST(TCirloSMS, GarbageReplyIsNotTakenForABadAddress)
{
    SmsGatewayStub stub({QStringLiteral("garbage:7")});
    // The garbage reply must not be described as an invalid server address, and the error must
    // name the host, which is the stub's loopback address.
    const auto response = client(stub).sendSms(TSms{});
    EXPECT_EQ(response.Code, QStringLiteral("00"));
    EXPECT_TRUE(response.ErrorText.startsWith(QStringLiteral("Error: ")));
    EXPECT_FALSE(response.ErrorText.contains(QStringLiteral("indirizzo")))
        << response.ErrorText.toStdString();
    EXPECT_TRUE(response.ErrorText.contains(QStringLiteral("127.0.0.1")))
        << response.ErrorText.toStdString();
}
