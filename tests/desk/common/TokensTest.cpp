/*
 * Tests countTokens, tokenStart and getToken over a CharSet of separators. Fields are numbered
 * from 1, and tokenStart gives a 1-based position in UTF-16 units, or 0 when the field does not
 * exist. A leading separator opens an empty first field, but text after the last separator counts
 * only if it is not empty, and empty text has no fields.
 */
#include "desk/common/Tokens.h"

#include <gtest/gtest.h>

using desk::common::CharSet;
using desk::common::countTokens;
using desk::common::getToken;
using desk::common::tokenStart;

namespace {

// The separator set used by the tables below: the bar alone.
const CharSet kBar{QLatin1Char('|')};

// start is the 1-based position of the field's first character, or 0 when there is no such field;
// token is the field's text.
struct FieldCase {
    const char16_t *text;
    qsizetype field;
    qsizetype start;
    const char16_t *token;
};

} // namespace

TEST(Tokens, CountOfFields)
{
    const struct {
        const char16_t *text;
        qsizetype count;
    } cases[] = {
        {u"", 0},     {u"a", 1},  {u"|", 1},  {u"a|b|c", 3}, {u"a||c", 3},
        {u"a|b|", 2}, {u"|a", 2}, {u"||", 2}, {u"|||x", 4},  {u"àè|§|€", 3},
    };
    // Examples: "||" counts 2, an empty field before each bar, with nothing after the last bar.
    // "|||x" counts 4: three empty fields and x.
    for (const auto &c : cases) {
        EXPECT_EQ(countTokens(QString::fromUtf16(c.text), kBar), c.count)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Tokens, StartAndTextOfAField)
{
    // Field 0 and -1 give 0 and empty text. In "a|b|", field 3 does not exist, but in "|" field 1
    // starts at 1 and is empty. For "0|Città|Perché", the eight units "0|Città|" come first, each
    // accented letter being one unit, so field 3 starts at 9.
    const FieldCase cases[] = {
        {u"a|b|c", 1, 1, u"a"},
        {u"a|b|c", 2, 3, u"b"},
        {u"a|b|c", 3, 5, u"c"},
        {u"a|b|c", 4, 0, u""},
        {u"a|b|c", 0, 0, u""},
        {u"a|b|c", -1, 0, u""},
        {u"a||c", 2, 3, u""},
        {u"a||c", 3, 4, u"c"},
        {u"a|b|", 2, 3, u"b"},
        {u"a|b|", 3, 0, u""},
        {u"|a", 1, 1, u""},
        {u"|a", 2, 2, u"a"},
        {u"", 1, 0, u""},
        {u"a", 1, 1, u"a"},
        {u"a", 2, 0, u""},
        {u"|", 1, 1, u""},
        {u"|", 2, 0, u""},
        {u"uno|due tre|", 2, 5, u"due tre"},
        {u"0|Città|Perché", 3, 9, u"Perché"},
    };
    for (const FieldCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(tokenStart(c.field, text, kBar), c.start)
            << text.toStdString() << " field " << c.field;
        EXPECT_EQ(getToken(c.field, text, kBar), QString::fromUtf16(c.token))
            << text.toStdString() << " field " << c.field;
    }
}

TEST(Tokens, EveryCharacterOfTheSetSeparates)
{
    // In "via Roma, 12;;x", the comma followed by a blank gives two separators in a row, so an
    // empty field lies between them, as it does for ";;". That makes six fields.
    const CharSet set(QStringLiteral(" ,;"));
    const QString text = QStringLiteral("via Roma, 12;;x");
    const QString expected[] = {
        QStringLiteral("via"), QStringLiteral("Roma"), QString(), QStringLiteral("12"), QString(),
        QStringLiteral("x")};
    ASSERT_EQ(countTokens(text, set), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < qsizetype(std::size(expected)); ++i)
        EXPECT_EQ(getToken(i + 1, text, set), expected[i]) << "field " << i + 1;
    // With an empty set nothing separates, so the whole text is the one field.
    EXPECT_EQ(countTokens(text, CharSet()), 1);
    EXPECT_EQ(getToken(1, text, CharSet()), text);
}
