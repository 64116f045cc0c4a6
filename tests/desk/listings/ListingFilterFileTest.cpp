/*
 * Tests ListingFilterFile, the saved listing search: a "[Ricerca Annunci]" section with keys in a
 * fixed order, CRLF lines, Windows-1252 text and decimal commas. Cases cover the exact bytes
 * written, byte-for-byte round trips through a file, lenient number reading with defaults, text
 * the code page cannot hold, which is refused while the earlier file is kept, and texts that keep
 * blanks and quotes at their ends.
 */
#include "desk/listings/ListingFilterFile.h"

#include "platform/text/Cp1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using desk::listings::ListingFilterFile;

// areaMax and roomsMin keep their defaults, so the expected bytes show zeros being written.
ListingFilterFile sample()
{
    ListingFilterFile f;
    f.client = "ROSSI MARIO";
    f.town = "ALBIANO D'IVREA";
    f.propertyType = "Appartamento";
    f.listingType = "VENDITA";
    f.locality = "CITTÀ ALTA";
    f.reference = "A123";
    f.priceMin = 150000.99;
    f.priceMax = 200000.5;
    f.areaMin = 80;
    f.roomsMax = 3.5;
    f.status = 2;
    f.priority = 6;
    return f;
}

TEST(ListingFilterFile, IsWrittenInWindows1252WithTheKeysInOrder)
{
    const QByteArray bytes = sample().toBytes();
    // à and À become \xE0 and \xC0. Decimals use a comma and the shortest form (200000.5 becomes
    // "200000,5"), and unset numbers are written as 0.
    EXPECT_EQ(bytes, QByteArray("[Ricerca Annunci]\r\n"
                                "Cliente=ROSSI MARIO\r\n"
                                "Comune=ALBIANO D'IVREA\r\n"
                                "Tipologia Immobili=Appartamento\r\n"
                                "Tipologia Annunci=VENDITA\r\n"
                                "Localit\xE0=CITT\xC0 ALTA\r\n"
                                "Riferimento=A123\r\n"
                                "Prezzo Min=150000,99\r\n"
                                "Prezzo Max=200000,5\r\n"
                                "Mq Min=80\r\n"
                                "Mq Max=0\r\n"
                                "Locali Min=0\r\n"
                                "Locali Max=3,5\r\n"
                                "Inattivi=2\r\n"
                                "Priorit\xE0=6\r\n"));
}

TEST(ListingFilterFile, RoundTripsByteForByteThroughAFile)
{
    tests::TempDir folder;
    const QString path = folder.file("ricerca.par");
    sample().save(path);
    const QByteArray first = tests::readFile(path);
    const ListingFilterFile back = ListingFilterFile::load(path);
    EXPECT_EQ(back, sample());
    back.save(path);
    EXPECT_EQ(tests::readFile(path), first);
    // "Località" and "Priorità" each hold one à, so exactly two \xE0 bytes prove it is stored as
    // one byte.
    EXPECT_EQ(first.count('\xE0'), 2) << "\"Località\" and \"Priorità\" hold one byte for à";
}

TEST(ListingFilterFile, ReadsNumbersWithCommaOrDotAndFallsBackOnUnreadableValues)
{
    // Lower-case section name, LF lines and any key order are read. "ottanta" and "1.234,5" both
    // give 0, status 7 gives 0, priority -1 is kept, and missing keys keep their defaults.
    const ListingFilterFile f = ListingFilterFile::fromBytes("[ricerca annunci]\n"
                                                             "Prezzo Min=150000.99\n"
                                                             "Prezzo Max=200000,5\n"
                                                             "Mq Min=ottanta\n"
                                                             "Mq Max=1.234,5\n"
                                                             "Inattivi=7\n"
                                                             "Priorit\xE0=-1\n"
                                                             "Comune=ABANO TERME\n");
    EXPECT_DOUBLE_EQ(f.priceMin, 150000.99);
    EXPECT_DOUBLE_EQ(f.priceMax, 200000.5);
    EXPECT_EQ(f.areaMin, 0);
    EXPECT_EQ(f.areaMax, 0);
    EXPECT_EQ(f.status, 0) << "an index out of range gives the default";
    EXPECT_EQ(f.priority, -1);
    EXPECT_EQ(f.town, "ABANO TERME");
    EXPECT_TRUE(f.client.isEmpty());
}

TEST(ListingFilterFile, KeepsNoChoiceOfTheStatusAndAMissingFileGivesTheDefaults)
{
    ListingFilterFile none;
    none.status = -1;
    // A status of -1 survives a round trip, while a missing file gives status 0 and priority -1.
    EXPECT_EQ(ListingFilterFile::fromBytes(none.toBytes()).status, -1);
    const ListingFilterFile missing = ListingFilterFile::load("/nonexistent/ricerca.par");
    EXPECT_EQ(missing, ListingFilterFile());
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.priority, -1);
}

TEST(ListingFilterFile, RefusesTextTheCodePageCannotHoldAndLeavesTheFile)
{
    tests::TempDir folder;
    const QString path = folder.file("ricerca.par");
    // Saved first, so the later failed save has an existing file to leave untouched.
    sample().save(path);
    ListingFilterFile bad = sample();
    bad.client = QStringLiteral("Łukasz");
    EXPECT_THROW(bad.save(path), platform::text::EncodingError);
    EXPECT_EQ(ListingFilterFile::load(path), sample());
}

// Regression: a text with blanks or quotes at its ends came back trimmed or unquoted.
TEST(ListingFilterFile, TextsWithBlanksOrQuotesAtTheirEndsReadBackUnchanged)
{
    // Each text goes into both reference and client, and the whole filter must compare equal after
    // writing and reading.
    for (const QString &text :
         {QStringLiteral(" V12"), QStringLiteral("V12 "), QStringLiteral("\"V12\""),
          QStringLiteral("'V12'"), QStringLiteral("\" V12 \""), QStringLiteral("\t"),
          QStringLiteral("\"")}) {
        ListingFilterFile f = sample();
        f.reference = text;
        f.client = text;
        EXPECT_EQ(ListingFilterFile::fromBytes(f.toBytes()), f) << text.toStdString();
    }
}

} // namespace
