/*
 * Table tests for isValidMailAddress, isValidHeaderText and MailAddress::headerText: which
 * addresses pass, that a control character anywhere fails, and when a display name is quoted,
 * escaped or dropped.
 */
#include "platform/net/MailAddress.h"

#include <gtest/gtest.h>

using platform::net::isValidHeaderText;
using platform::net::isValidMailAddress;
using platform::net::MailAddress;

TEST(MailAddress, ValidAddressTable)
{
    // Accepted: plus, apostrophe, underscore, hyphen, upper case, and a host without a dot.
    for (const char *good : {"mario.rossi@example.it", "a+b@sub.example.com", "o'neil@x.it",
                             "x@localhost", "A_B-c@EXAMPLE.IT"})
        EXPECT_TRUE(isValidMailAddress(QString::fromUtf8(good))) << good;
    // Refused: empty, missing local part or host, spaces, lists, CRLF header lines, a leading
    // hyphen, a query suffix, & % / #, bad domain labels, angle brackets, quotes, a non-ASCII
    // local part and a trailing space.
    for (const char *bad : {"",
                            "mario",
                            "mario@",
                            "@example.it",
                            "ma rio@example.it",
                            "a@b.it,c@d.it",
                            "a@b.it\r\nBcc: x@y.it",
                            "a@b@c.it",
                            "-x@example.it",
                            "a@example.it?attach=/etc/passwd",
                            "a&b@example.it",
                            "a%b@example.it",
                            "a/b@example.it",
                            "a#b@example.it",
                            "a@-b.it",
                            "a@b..it",
                            "<a@b.it>",
                            "\"a\"@b.it",
                            "città@example.it",
                            "a@example.it "})
        EXPECT_FALSE(isValidMailAddress(QString::fromUtf8(bad))) << bad;
}

// An address ending in a line feed used to pass (the pattern's "$" matches before a final
// newline) and put a bare LF into the To header and the SMTP command.
TEST(MailAddress, ControlCharacterAnywhereIsRefused)
{
    // LF, CR, tab, NUL, DEL and U+0085, at the end, the start and the middle.
    for (const QString &bad :
         {QStringLiteral("a@example.it\n"), QStringLiteral("a@example.it\r"),
          QStringLiteral("a@example.it\r\n"), QStringLiteral("\na@example.it"),
          QStringLiteral("a\n@example.it"), QStringLiteral("a@exa\tmple.it"),
          QStringLiteral("a@example.it") + QChar(0), QStringLiteral("a@example.it\x7f"),
          QStringLiteral("a@example.it") + QChar(0x85)})
        EXPECT_FALSE(isValidMailAddress(bad)) << bad.toStdString();
}

TEST(MailAddress, HeaderTextQuotesOnlyWhereNeededAndDropsANameEqualToTheAddress)
{
    const QString address = QStringLiteral("m.rossi@example.it");
    // An empty name, or one equal to the address ignoring case, gives the bare address.
    EXPECT_EQ((MailAddress{QString(), address}).headerText(), address);
    EXPECT_EQ((MailAddress{QStringLiteral("M.ROSSI@EXAMPLE.IT"), address}).headerText(), address);
    EXPECT_EQ((MailAddress{QStringLiteral("Mario Rossi"), address}).headerText(),
              QStringLiteral("Mario Rossi <m.rossi@example.it>"));
    // A comma forces quotes; inner quotes are backslash-escaped inside them; a non-ASCII name with
    // no special characters stays unquoted.
    EXPECT_EQ((MailAddress{QStringLiteral("Rossi, Mario"), address}).headerText(),
              QStringLiteral("\"Rossi, Mario\" <m.rossi@example.it>"));
    EXPECT_EQ((MailAddress{QStringLiteral("Bar \"Sport\""), address}).headerText(),
              QStringLiteral("\"Bar \\\"Sport\\\"\" <m.rossi@example.it>"));
    EXPECT_EQ((MailAddress{QStringLiteral("Nicolò"), address}).headerText(),
              QStringLiteral("Nicolò <m.rossi@example.it>"));
}

TEST(MailAddress, HeaderTextRefusesLineBreaksAndControls)
{
    EXPECT_TRUE(isValidHeaderText(QStringLiteral("Offerta: trilocale à Milano")));
    // Tab and U+0085 are refused like CR and LF, while letters such as à pass.
    for (const QString &bad : {QStringLiteral("a\r\nBcc: x@y.it"), QStringLiteral("a\nb"),
                               QStringLiteral("a\rb"), QStringLiteral("a\tb"), QString(QChar(0)),
                               QStringLiteral("a\n"), QStringLiteral("a") + QChar(0x85)})
        EXPECT_FALSE(isValidHeaderText(bad));
}
