/*
 * Tests parseGatewayReply on HTML-wrapped replies whose body starts with a two-digit code, an
 * optional number and free text, and on multi-line replies listing tab-separated messages. Also
 * checks splitByDelimiter and that errors for malformed replies are Italian and quote the reply.
 */
#include "platform/net/GatewayReply.h"

#include <gtest/gtest.h>

#include <stdexcept>

using platform::net::parseGatewayReply;
using platform::net::splitByDelimiter;

namespace {

QByteArray page(const QByteArray &body)
{
    // Upper-case tags with CRLF on both sides, the form the parser reads; the test below shows
    // that without both tags the code stays 00.
    return "<HTML><HEAD></HEAD><BODY>\r\n" + body + "\r\n</BODY></HTML>";
}

} // namespace

TEST(GatewayReply, OneLineRepliesGiveCodeValueAndText)
{
    const struct {
        const char *body;
        const char *code;
        int value;
        const char *text;
    } cases[] = {{"01 0", "01", 0, ""},
                 {"01 250", "01", 250, ""},
                 {"99", "99", 0, ""},
                 {"01 1 queued", "01", 1, "queued"},
                 // Free text after the code is read by the code (it used to give "00").
                 {"01 0 message accepted", "01", 0, "message accepted"},
                 {"99 Login errato", "99", 0, "Login errato"},
                 {"07 3 credito insufficiente", "07", 3, "credito insufficiente"}};
    for (const auto &c : cases) {
        const auto response = parseGatewayReply(page(c.body));
        EXPECT_EQ(response.Code.toStdString(), c.code) << c.body;
        EXPECT_EQ(response.Value, c.value) << c.body;
        EXPECT_EQ(response.Text.toStdString(), c.text) << c.body;
        EXPECT_TRUE(response.Messages.isEmpty()) << c.body;
    }
}

TEST(GatewayReply, PageWithoutBothTagsKeepsCode00WithoutError)
{
    // A bare body, an opening tag only, and lower-case tags each leave code 00 with no ErrorText.
    for (const QByteArray &reply : {QByteArray("01 0"), QByteArray("<BODY>\r\n01 0"),
                                    QByteArray("<body>\r\n01 0\r\n</body>")}) {
        const auto response = parseGatewayReply(reply);
        EXPECT_EQ(response.Code, QStringLiteral("00")) << reply.constData();
        EXPECT_TRUE(response.ErrorText.isEmpty());
    }
}

TEST(GatewayReply, SuccessWithAValueThatIsNoNumberIsAnError)
{
    // With code 01 a second field that is no number throws, while after 99 the same position is
    // just text.
    EXPECT_THROW(parseGatewayReply(page("01 abc")), std::runtime_error);
}

TEST(GatewayReply, MultiLineReplyGivesItsMessagesWithDatesInAFixedFormat)
{
    bool read = false;
    // The bool pointer is set to true when the message lines were read.
    const auto response = parseGatewayReply(
        page("01 3\r\n2024-03-14\t09:05\t393331234567\tCiao\r\n14-03-2024\t21:30:10\t"
             "39347\tSecondo\r\nriga rotta"),
        &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(response.Code, QStringLiteral("01"));
    // Here the number counts the messages, three lines, and Value stays 0.
    EXPECT_EQ(response.Value, 0);
    ASSERT_EQ(response.Messages.size(), 3);
    // Year-first with minutes and day-first with seconds both read as 14 March 2024.
    EXPECT_EQ(response.Messages[0].SendTime, QDateTime(QDate(2024, 3, 14), QTime(9, 5)));
    EXPECT_EQ(response.Messages[0].Sender, QStringLiteral("393331234567"));
    EXPECT_EQ(response.Messages[0].Text, QStringLiteral("Ciao"));
    EXPECT_TRUE(response.Messages[0].Destination.isEmpty());
    EXPECT_EQ(response.Messages[1].SendTime, QDateTime(QDate(2024, 3, 14), QTime(21, 30, 10)));
    // A line with another number of fields gives an empty entry.
    EXPECT_TRUE(response.Messages[2].Sender.isEmpty());
    EXPECT_FALSE(response.Messages[2].SendTime.isValid());
}

TEST(GatewayReply, CountLargerThanTheLinesOrNoNumberIsAnError)
{
    // "01 3" announces three messages but only one line follows, so it throws; a count that is no
    // number throws too.
    EXPECT_THROW(parseGatewayReply(page("01 3\r\na\tb\tc\td")), std::runtime_error);
    EXPECT_THROW(parseGatewayReply(page("01 x\r\na\tb\tc\td")), std::runtime_error);
}

TEST(GatewayReply, SplitByDelimiterKeepsInnerEmptyPiecesAndDropsAnEmptyLastOne)
{
    const QString crlf = QStringLiteral("\r\n");
    // A trailing delimiter leaves no empty last piece but a doubled one keeps the empty inner
    // piece; a leading delimiter gives an empty first piece; an empty string gives an empty list.
    EXPECT_EQ(splitByDelimiter(QStringLiteral("a\r\n\r\nb\r\n"), crlf),
              (QStringList{"a", "", "b"}));
    EXPECT_EQ(splitByDelimiter(QStringLiteral("\r\na"), crlf), (QStringList{"", "a"}));
    EXPECT_EQ(splitByDelimiter(QStringLiteral("abc"), crlf), (QStringList{"abc"}));
    EXPECT_TRUE(splitByDelimiter(QString(), crlf).isEmpty());
}

// These errors reach the user after "Error: " and used to be English.
TEST(GatewayReply, ErrorsOfAMalformedReplyAreItalianAndQuoteTheReply)
{
    const struct {
        const char *body;
        const char *says;
    } cases[] = {{"01 3\r\na\tb\tc\td", "annuncia 3 messaggi"},
                 {"01 x\r\na\tb\tc\td", "\"x\""},
                 {"01 abc", "\"abc\""}};
    // Each malformed reply must throw a text that quotes the offending part and says gateway SMS,
    // with none of the English phrases.
    for (const auto &c : cases) {
        try {
            parseGatewayReply(page(c.body));
            ADD_FAILURE() << c.body;
        } catch (const std::runtime_error &e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << e.what();
            EXPECT_TRUE(text.contains(QStringLiteral("gateway SMS"))) << e.what();
            EXPECT_FALSE(text.contains(QStringLiteral(" is not "))) << e.what();
            EXPECT_FALSE(text.contains(QStringLiteral("announces"))) << e.what();
        }
    }
}
