// The sheets' value texts and the parsing of the callers' ID lists.
#include "outbound/sheets/SheetTexts.h"
#include "outbound/sheets/SheetIds.h"
#include "outbound/sheets/SheetRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using outbound::sheets::SheetIds;
using outbound::sheets::SheetRecord;
using outbound::sheets::SheetTexts;

// Copies each pair into the record's values, so a test can describe a row as a literal map. Keys
// left out stay absent from the record.
SheetRecord record(const QVariantMap &values)
{
    SheetRecord r;
    for (auto it = values.begin(); it != values.end(); ++it)
        r.values.insert(it.key(), it.value());
    return r;
}

TEST(SheetTextsTest, RoomsLine)
{
    const struct {
        const char *type;
        double rooms;
        const char *line;
    } cases[] = {
        {"Trilocale", 3, "Trilocale di 3 vani"},
        {"Appartamento", 1, "Appartamento di Un vano"},
        {"Appartamento", 0, "Appartamento"},
        {"Appartamento", 2.5, "Appartamento di 2,5 vani"},
        {"STANZA", 4, "STANZA"},
        {"Stanza", 1, "Stanza"},
        {"MONOLOCALE", 1, "MONOLOCALE"},
        // The reference data spells its types in mixed case.
        {"Monolocale", 1, "Monolocale"},
        {"Monolocale", 2, "Monolocale di 2 vani"},
    };
    // Each failing case prints its type and room count, so a mismatch points at its row of the
    // table.
    for (const auto &c : cases)
        EXPECT_EQ(SheetTexts::roomsLine(QString::fromUtf8(c.type), c.rooms),
                  QString::fromUtf8(c.line))
            << c.type << " " << c.rooms;
}

TEST(SheetTextsTest, TownLine)
{
    // A zone that equals the town ignoring case, or is empty, is dropped. Otherwise the two are
    // joined by a space.
    EXPECT_EQ(SheetTexts::townLine("PADOVA", "Arcella"), QStringLiteral("PADOVA Arcella"));
    EXPECT_EQ(SheetTexts::townLine("PADOVA", "padova"), QStringLiteral("PADOVA"));
    EXPECT_EQ(SheetTexts::townLine("PADOVA", ""), QStringLiteral("PADOVA"));
}

TEST(SheetTextsTest, PriorityAndStatus)
{
    // Only 0 to 5 have texts: 6 and -1 both give an empty string. For status, "S" shows a text and
    // "N" shows nothing.
    EXPECT_EQ(SheetTexts::priority(0), QStringLiteral("NON PUBBLICARE"));
    EXPECT_EQ(SheetTexts::priority(5), QStringLiteral("MASSIMA"));
    EXPECT_EQ(SheetTexts::priority(6), QString());
    EXPECT_EQ(SheetTexts::priority(-1), QString());
    EXPECT_EQ(SheetTexts::status("S"), QStringLiteral("NON ATTIVO"));
    EXPECT_EQ(SheetTexts::status("N"), QString());
}

TEST(SheetTextsTest, AmountsAreasAndCounts)
{
    const SheetRecord r = record({{"P", 1234567.6},
                                  {"Z", 0.0},
                                  {"N", QVariant()},
                                  {"A", 85.5},
                                  {"R", 3.0},
                                  {"H", 2.5},
                                  {"S", 1500.0}});
    // 1234567.6 is rounded to a whole number, 1234568, and grouped with dots. amount shows zero as
    // "0", amountOrBlank blanks it, and a null value blanks both.
    EXPECT_EQ(SheetTexts::amount(r, "P"), QStringLiteral("1.234.568"));
    EXPECT_EQ(SheetTexts::amount(r, "Z"), QStringLiteral("0"));
    EXPECT_EQ(SheetTexts::amount(r, "N"), QString());
    EXPECT_EQ(SheetTexts::amountOrBlank(r, "Z"), QString());
    EXPECT_EQ(SheetTexts::amountOrBlank(r, "S"), QStringLiteral("1.500"));
    EXPECT_EQ(SheetTexts::amountOrBlank(r, "N"), QString());
    // Areas always have two decimals with a comma, while number drops a zero fraction: 3.0 gives
    // "3", but 2.5 gives "2,5".
    EXPECT_EQ(SheetTexts::area(r, "A"), QStringLiteral("85,50"));
    EXPECT_EQ(SheetTexts::area(r, "N"), QString());
    EXPECT_EQ(SheetTexts::number(r, "R"), QStringLiteral("3"));
    EXPECT_EQ(SheetTexts::number(r, "H"), QStringLiteral("2,5"));
}

TEST(SheetTextsTest, FeaturesListTheWantedOnes)
{
    // A free-text value such as BOX_AUTO's is listed as written, an "S" flag by its label and an
    // "N" flag not at all, each followed by a newline.
    EXPECT_EQ(SheetTexts::features(record({{"BOX_AUTO", "box doppio"}, {"BALCONE", "S"}})),
              QStringLiteral("box doppio\nBalcone\n"));
    EXPECT_EQ(SheetTexts::features(record({{"GIARDINO", "N"}, {"SPAZIO_APERTO", "S"}})),
              QStringLiteral("Spazio Aperto\n"));
    // The map iterates its keys alphabetically, yet the lines come out in a different, fixed
    // order, so features sets the order itself.
    EXPECT_EQ(SheetTexts::features(record({{"CONDIZIONI", "Buone"},
                                           {"BALCONE", "S"},
                                           {"TERRAZZO", "S"},
                                           {"GIARDINO", "S"},
                                           {"SPAZIO_APERTO", "S"},
                                           {"CANTINA", "S"},
                                           {"ASCENSORE", "S"},
                                           {"CONDIZIONATORE", "S"}})),
              QStringLiteral("Buone\nBalcone\nTerrazzo\nGiardino\nSpazio Aperto\nCantina\n"
                             "Ascensore\nCondizionatore\n"));
    // No columns at all give an empty text rather than a lone newline.
    EXPECT_EQ(SheetTexts::features(record({})), QString());
}

TEST(SheetIdsTest, ListsBecomeIntegersEachOnce)
{
    EXPECT_EQ(SheetIds::parse("12,7,30"), (QList<int>{12, 7, 30}));
    // Spaces around items are trimmed, empty items are skipped and a repeated ID is kept only at
    // its first place.
    EXPECT_EQ(SheetIds::parse(" 12 , 7,,12,"), (QList<int>{12, 7}));
    EXPECT_TRUE(SheetIds::parse("").isEmpty());
    EXPECT_EQ(SheetIds::join({3, 1}), QStringLiteral("3,1"));
    // Anything other than a comma-separated list of positive integers that fit an int throws
    // invalid_argument: zero, negatives, 99999999999, inner spaces, other separators or letters.
    for (const char *bad : {"1;2", "1) or (1=1", "-4", "0", "99999999999", "1 2", "x"})
        EXPECT_THROW(SheetIds::parse(QString::fromLatin1(bad)), std::invalid_argument) << bad;
}

} // namespace
