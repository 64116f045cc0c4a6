#include "desk/data/SqlSemantics.h"

#include <gtest/gtest.h>

using desk::data::SqlSemantics;

TEST(SqlSemantics, TextEqualityIgnoresTrailingBlanksOnly)
{
    struct Row {
        std::optional<QString> column;
        QString value;
        bool equal;
    };
    const Row rows[] = {
        {QStringLiteral("Centro"), QStringLiteral("Centro"), true},
        {QStringLiteral("Centro   "), QStringLiteral("Centro"), true},
        {QStringLiteral("Centro"), QStringLiteral("Centro "), true},
        {QStringLiteral(" Centro"), QStringLiteral("Centro"), false},
        {QStringLiteral("Centro\t"), QStringLiteral("Centro"), false},
        {QStringLiteral("centro"), QStringLiteral("Centro"), false},
        {QStringLiteral("Città"), QStringLiteral("Citta"), false},
        {QStringLiteral("   "), QString(), true},
        {QString(), QString(), true},
        {std::nullopt, QString(), false},
        {std::nullopt, QStringLiteral("S"), false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.column.value_or(QStringLiteral("<null>")).toStdString() + "|" +
                     r.value.toStdString());
        EXPECT_EQ(SqlSemantics::textEquals(r.column, r.value), r.equal);
    }
}

TEST(SqlSemantics, TrimmingAndRounding)
{
    EXPECT_EQ(SqlSemantics::trimmed(u" \t Centro \r\n"), QStringLiteral("Centro"));
    EXPECT_EQ(SqlSemantics::trimmed(u"   "), QString());
    // A no-break space is text, not a blank.
    EXPECT_EQ(SqlSemantics::trimmed(u"\u00A0x"), QStringLiteral("\u00A0x"));

    const std::pair<double, qint64> rooms[] = {{2.5, 2}, {3.5, 4},   {2.4, 2}, {2.6, 3},
                                               {0.5, 0}, {-1.5, -2}, {4, 4}};
    for (const auto &[value, rounded] : rooms)
        EXPECT_EQ(SqlSemantics::roundHalfEven(value), rounded) << value;

    EXPECT_EQ(SqlSemantics::currency(150000.00004), 150000.0);
    EXPECT_EQ(SqlSemantics::currency(150000.00006), 150000.0001);
}
