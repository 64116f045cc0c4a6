/*
 * Tests the reader of the portal's CSV lists. PortalCsv::parse takes bytes and a PortalCsvShape:
 * the wanted columns, the caps on bytes and records, and optionally every column. PortalCsv::read
 * does the same from a file path and refuses a file over its byte cap. Records are looked up by
 * column name without regard to case and give typed values (text, integer, number, date and time)
 * that are null or nullopt when absent or unreadable. require checks columns across all records,
 * sortByInteger reorders without disturbing ties, and each refusal is a PortalFileError whose
 * message names the line or the cap.
 */
#include "platform/exchange/PortalCsv.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using platform::exchange::PortalCsv;
using platform::exchange::PortalCsvShape;
using platform::exchange::PortalFileError;

namespace {

// The file read for `columns`, within caps no test here reaches.
PortalCsv parse(const QByteArray &bytes, const QStringList &columns)
{
    return PortalCsv::parse(bytes, {.columns = columns, .maxBytes = 1 << 20, .maxRecords = 1000});
}

} // namespace

TEST(PortalCsv, HeaderNamesMatchWithoutCaseInAnyOrder)
{
    // The header is matched to the asked names ignoring case and position. Id_Annuncio_Immobile
    // answers ID_ANNUNCIO_IMMOBILE, and an asked NFOTO that is not in the header reads as null.
    // EXTRA, never asked for, still shows in hasColumn.
    const PortalCsv csv = parse("riferimento,Id_Annuncio_Immobile,EXTRA\r\n"
                                "V-1,1234,x\r\n",
                                {QStringLiteral("ID_ANNUNCIO_IMMOBILE"),
                                 QStringLiteral("Riferimento"), QStringLiteral("NFOTO")});
    ASSERT_EQ(csv.size(), 1);
    EXPECT_EQ(csv.record(0).integer(QStringLiteral("ID_ANNUNCIO_IMMOBILE")), 1234);
    EXPECT_EQ(csv.record(0).text(QStringLiteral("RIFERIMENTO")), QStringLiteral("V-1"));
    EXPECT_TRUE(csv.record(0).isNull(QStringLiteral("NFOTO"))) << "a missing column is null";
    EXPECT_TRUE(csv.hasColumn(QStringLiteral("Extra")));
}

TEST(PortalCsv, FieldsFollowThePortalsQuotingAndEscapes)
{
    // Each case puts one raw field before a fixed second field B. An empty field is null, but a
    // quoted empty field is an empty non-null text. Doubled quotes stand for one quote. %% gives a
    // percent sign and %c, %n and %0 give CR, LF and NUL, while an unknown escape such as %x stays
    // as written. Blanks are kept, and bytes past ASCII are read in the portal's code page.
    const struct {
        QByteArray field;
        bool null;
        QString text;
    } cases[] = {
        {"", true, QString()},
        {"\"\"", false, QString()},
        {"abc", false, QStringLiteral("abc")},
        {"\"a,b\"", false, QStringLiteral("a,b")},
        {"\"say \"\"hi\"\"\"", false, QStringLiteral("say \"hi\"")},
        {"100%%", false, QStringLiteral("100%")},
        {"riga1%criga2%nfine", false, QStringLiteral("riga1\rriga2\nfine")},
        {"a%0b", false, QString::fromUtf16(u"a\0b", 3)},
        {"50%x", false, QStringLiteral("50%x")},
        {"citt\xe0 \x80", false, QStringLiteral("città €")},
        {" spazi ", false, QStringLiteral(" spazi ")},
        {"\"aperto", false, QStringLiteral("aperto,fine")}, // an open quote runs to the end
    };
    for (const auto &c : cases) {
        const PortalCsv csv =
            parse("A,B\n" + c.field + ",fine\n", {QStringLiteral("A"), QStringLiteral("B")});
        ASSERT_EQ(csv.size(), 1) << c.field.constData();
        EXPECT_EQ(csv.record(0).isNull(QStringLiteral("A")), c.null) << c.field.constData();
        EXPECT_EQ(csv.record(0).text(QStringLiteral("A")), c.text) << c.field.constData();
        // The open-quote case takes the comma and fine into A, so B has nothing of its own to
        // compare.
        if (!c.field.startsWith("\"aperto")) {
            EXPECT_EQ(csv.record(0).text(QStringLiteral("B")), QStringLiteral("fine"));
        }
    }
}

TEST(PortalCsv, LinesEndWithCrLfOrBothAndEmptyLinesAreSkipped)
{
    const PortalCsv csv = parse("N\r1\n2\r\n\r\n3\r\r4", {QStringLiteral("N")});
    ASSERT_EQ(csv.size(), 4);
    int expected = 1;
    for (const auto &r : csv.records())
        EXPECT_EQ(r.integer(QStringLiteral("N")), expected++);
    EXPECT_EQ(csv.record(2).line(), 5) << "line numbers count the empty lines";
}

TEST(PortalCsv, NumbersAndDatesIgnoreTheMachinesLocale)
{
    // The first row reads a dot decimal, an integer and a full date and time. The second refuses a
    // comma decimal and a trailing plus, with integerOr supplying 0, and a date with no time means
    // midnight. The third refuses letters and a year-first date but reads 12.0 as the integer 12.
    // The last has empty values, which are null, and 31 February, which is no valid date.
    const PortalCsv csv = parse("P,I,D\n"
                                "1500.5,12,25/03/2009 17:45:00\n"
                                "\"1,5\",3+,25/03/2009\n"
                                "abc,12.0,2009-03-25\n"
                                ",,31/02/2009 10:00:00\n",
                                {QStringLiteral("P"), QStringLiteral("I"), QStringLiteral("D")});
    ASSERT_EQ(csv.size(), 4);
    EXPECT_EQ(csv.record(0).number(QStringLiteral("P")), 1500.5);
    EXPECT_EQ(csv.record(0).integer(QStringLiteral("I")), 12);
    EXPECT_EQ(csv.record(0).dateTime(QStringLiteral("D")),
              QDateTime(QDate(2009, 3, 25), QTime(17, 45)));
    EXPECT_EQ(csv.record(1).number(QStringLiteral("P")), std::nullopt);
    EXPECT_EQ(csv.record(1).integer(QStringLiteral("I")), std::nullopt);
    EXPECT_EQ(csv.record(1).integerOr(QStringLiteral("I"), 0), 0);
    EXPECT_EQ(csv.record(1).dateTime(QStringLiteral("D")),
              QDateTime(QDate(2009, 3, 25), QTime(0, 0)));
    EXPECT_EQ(csv.record(2).number(QStringLiteral("P")), std::nullopt);
    EXPECT_EQ(csv.record(2).integer(QStringLiteral("I")), 12);
    EXPECT_FALSE(csv.record(2).dateTime(QStringLiteral("D")).isValid());
    EXPECT_EQ(csv.record(3).number(QStringLiteral("P")), std::nullopt);
    EXPECT_FALSE(csv.record(3).dateTime(QStringLiteral("D")).isValid());
}

TEST(PortalCsv, TextsAreCutToTheWidthAsked)
{
    const PortalCsv csv = parse("DESCR\n" + QByteArray(200, 'x') + "\n", {QStringLiteral("DESCR")});
    // A width of 128 cuts the 200-character text to 128; without a width the whole text comes
    // back.
    EXPECT_EQ(csv.record(0).text(QStringLiteral("DESCR"), 128).size(), 128);
    EXPECT_EQ(csv.record(0).text(QStringLiteral("DESCR")).size(), 200);
}

TEST(PortalCsv, RequiredValuesAreCheckedBeforeUse)
{
    const QStringList both{QStringLiteral("ID"), QStringLiteral("RIF")};
    // RIF quoted empty is not null, so it meets the second list of require. ID values 1 and 2 meet
    // the first list.
    const PortalCsv good = parse("ID,RIF\n1,a\n2,\"\"\n", both);
    EXPECT_NO_THROW(good.require({QStringLiteral("ID")}, {QStringLiteral("RIF")}));
    const PortalCsv bad = parse("ID,RIF\n1,a\nx,b\n", both);
    try {
        bad.require({QStringLiteral("ID")});
        FAIL() << "not refused";
    } catch (const PortalFileError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("riga 3")))
            << qPrintable(error.message());
    }
    // An unquoted empty RIF reads as null, so it fails the non-null check of the second list.
    EXPECT_THROW(parse("ID,RIF\n1,\n", both).require({}, {QStringLiteral("RIF")}), PortalFileError);
    // A file of empty lines has no header at all, and parse itself refuses it before any require.
    EXPECT_THROW(parse("\r\n\r\n", both), PortalFileError);
}

TEST(PortalCsv, SortingKeepsTheFileOrderAmongEqualKeys)
{
    // Keys 3, 1, 3, empty and 1 carry the values a to e. The null key sorts first, then the 1s and
    // then the 3s, each group in file order, which gives dbeac.
    PortalCsv csv =
        parse("K,V\n3,a\n1,b\n3,c\n,d\n1,e\n", {QStringLiteral("K"), QStringLiteral("V")});
    csv.sortByInteger(QStringLiteral("K"));
    QString order;
    for (const auto &r : csv.records())
        order += r.text(QStringLiteral("V"));
    EXPECT_EQ(order, QStringLiteral("dbeac"));
}

TEST(PortalCsv, AFileOverTheCapIsRefusedUnread)
{
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("big.csv"));
    // The file is 2 + 5000 + 1 = 5003 bytes: over a 4096-byte cap and under an 8192-byte one. A
    // missing file is refused with the same error type.
    tests::writeFile(path, "A\n" + QByteArray(5000, '1') + "\n");
    const auto capped = [](qint64 maxBytes) {
        return PortalCsvShape{
            .columns = {QStringLiteral("A")}, .maxBytes = maxBytes, .maxRecords = 10};
    };
    EXPECT_THROW(PortalCsv::read(path, capped(4096)), PortalFileError);
    EXPECT_EQ(PortalCsv::read(path, capped(8192)).size(), 1);
    EXPECT_THROW(PortalCsv::read(dir.file(QStringLiteral("missing.csv")), capped(8192)),
                 PortalFileError);
}

TEST(PortalCsv, OnlyTheColumnsAskedForAreKept)
{
    const QByteArray file = "A,b,C\n1,2,3\n";
    const PortalCsv asked = parse(file, {QStringLiteral("B"), QStringLiteral("D")});
    // columns() gives the whole header as written, whether each name was asked for or not.
    EXPECT_EQ(asked.columns(), (QStringList{"A", "b", "C"}));
    EXPECT_EQ(asked.record(0).text(QStringLiteral("b")), QStringLiteral("2"));
    EXPECT_TRUE(asked.record(0).isNull(QStringLiteral("D"))) << "asked for, but not in the file";
    // Asked names are matched ignoring case, and an asked column not in the file is null. Reading
    // a column nobody asked for throws, unless everyColumn keeps them all.
    EXPECT_THROW(asked.record(0).text(QStringLiteral("A")), std::logic_error)
        << "a column nobody asked for is a fault of the reader, not a null";

    const PortalCsv every = PortalCsv::parse(
        file, {.columns = {}, .maxBytes = 1 << 20, .maxRecords = 10, .everyColumn = true});
    EXPECT_EQ(every.record(0).text(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(every.record(0).text(QStringLiteral("C")), QStringLiteral("3"));
    EXPECT_TRUE(every.record(0).isNull(QStringLiteral("D")));
}

// A list within its 64 MiB cap cost 36 to 80 times its size: 64 MiB of commas took 2.2 GiB
// (a value kept per field) and 32 MiB of short lines 2.5 GiB (a record per line, unbounded).
TEST(PortalCsv, AFileBeyondACapIsRefusedWhileItIsParsed)
{
    // Builds the two-field header and count numbered records, each line ending in CRLF.
    const auto lines = [](int count) {
        QByteArray out = "ID,RIF\r\n";
        for (int i = 0; i < count; ++i)
            out += QByteArray::number(i) + ",a\r\n";
        return out;
    };
    // Builds a header of the given number of columns C0, C1 and so on, followed by one short
    // record.
    const auto header = [](int columns) {
        QByteArray out;
        for (int i = 0; i < columns; ++i)
            out += (i > 0 ? "," : "") + QByteArray("C") + QByteArray::number(i);
        return out + "\n1\n";
    };
    // One record of 64 MiB of commas, with its byte cap set at 65 MiB so that the field cap, not
    // the size, must refuse it.
    const QByteArray commas = "ID,RIF\n" + QByteArray(64 << 20, ',') + "\n";
    QByteArray shortLines = "ID,RIF\n";
    shortLines.reserve(32 << 20);
    // Records of "1" fill 32 MiB, about 16 million lines, far above the 100000-record cap.
    while (shortLines.size() < (32 << 20))
        shortLines += "1\n";
    // With a two-field header, a record of 1 and 17 commas has 18 fields and passes, while 18
    // commas make 19 and are refused. lines(10) is 8 + 10 × 5 = 58 bytes, past a 50-byte cap.
    const struct {
        const char *name;
        QByteArray bytes;
        int maxRecords;
        qint64 maxBytes;
        const char *refusal; // empty: read
    } cases[] = {
        {"records at the cap", lines(100), 100, 1 << 20, ""},
        {"one record past it", lines(101), 100, 1 << 20, "numero massimo di righe ammesso (100)"},
        {"short lines", shortLines, 100000, 64 << 20, "numero massimo di righe ammesso (100000)"},
        {"header's fields and the margin", "ID,RIF\n1" + QByteArray(17, ',') + "\n", 10, 1 << 20,
         ""},
        {"one field more", "ID,RIF\n1" + QByteArray(18, ',') + "\n", 10, 1 << 20,
         "la riga 2 ha più di 18 campi"},
        {"commas", commas, 10, 65 << 20, "la riga 2 ha più di 18 campi"},
        {"header at the cap", header(PortalCsv::kMaxColumns), 10, 1 << 20, ""},
        {"header past it", header(PortalCsv::kMaxColumns + 1), 10, 1 << 20,
         "l'intestazione ha più di 256 colonne"},
        {"bytes past the cap", lines(10), 100, 50, "dimensione massima ammessa (50 byte)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PortalCsvShape shape{.columns = {QStringLiteral("ID"), QStringLiteral("RIF")},
                                   .maxBytes = c.maxBytes,
                                   .maxRecords = c.maxRecords};
        if (!*c.refusal) {
            EXPECT_NO_THROW(PortalCsv::parse(c.bytes, shape));
            continue;
        }
        // A refused case must throw PortalFileError with the expected words, so a refusal by the
        // wrong cap also fails.
        try {
            PortalCsv::parse(c.bytes, shape);
            ADD_FAILURE() << "not refused";
        } catch (const PortalFileError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.refusal)))
                << qPrintable(error.message());
        }
    }
}
