/*
 * Checks the message StorableText::problem gives for a field's text. The message is empty when
 * every character can be stored; otherwise it names the field and the first character that cannot
 * be stored.
 */
#include "desk/common/StorableText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using desk::common::StorableText;

struct Case {
    const char *name;
    QString text;
    QString expected;
};

TEST(StorableTextTest, NamesTheFieldAndTheFirstCharacterTable)
{
    // "Łódź" holds two characters that cannot be stored and only the first, Ł, is named. The emoji
    // lies beyond the first 65536 code points and must appear whole, both UTF-16 units.
    const std::vector<Case> cases = {
        {"plain Italian", QStringLiteral("Città, perché più €"), QString()},
        {"empty", QString(), QString()},
        {"first of two", QStringLiteral("Łódź"),
         QStringLiteral("«Note»: il carattere «Ł» non è ammesso.")},
        {"after storable text", QStringLiteral("vista ✓"),
         QStringLiteral("«Note»: il carattere «✓» non è ammesso.")},
        {"beyond the first 65536, whole", QStringLiteral("casa 🏠"),
         QStringLiteral("«Note»: il carattere «🏠» non è ammesso.")},
    };
    for (const Case &c : cases) {
        const QString message = StorableText::problem(QStringLiteral("Note"), c.text);
        EXPECT_EQ(message, c.expected) << c.name;
        // Plain words: the code page's name is nothing the user knows.
        EXPECT_FALSE(message.contains(QStringLiteral("1252"))) << c.name;
    }
}

} // namespace
