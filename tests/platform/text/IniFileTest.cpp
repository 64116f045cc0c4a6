/*
 * Checks IniFile's parsing, lookup and loading. Lookup rows pass raw bytes to IniFile::parse and
 * compare find(section, key) with an expected value, or with nullopt for an absent key. They cover
 * spacing, quoting, comments, line endings, letter case, repeated keys, broken headers and several
 * text encodings: the code page, UTF-8 with a mark, and UTF-16 of either byte order with a mark.
 * Number rows check integer() against a fallback. Further tests check text()'s fallback, and how
 * load() reports exists() and readError() for a file that is read, missing, unreadable to a seat
 * user, or a folder.
 */
#include "platform/text/IniFile.h"

#include "tests/support/SeatUser.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <cerrno>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

using platform::text::IniFile;

namespace {

// One lookup case. file holds the raw bytes given to parse, expected is nullopt where find must
// report the key absent, and name becomes the generated test's name.
struct Lookup {
    const char *name;
    QByteArray file;
    const char *section;
    const char *key;
    std::optional<QString> expected;
};

// Rows print as their name in test listings.
std::ostream &operator<<(std::ostream &os, const Lookup &row)
{
    return os << row.name;
}

class IniFileLookup : public ::testing::TestWithParam<Lookup> {};

TEST_P(IniFileLookup, FindsTheValueAsWritten)
{
    const Lookup &c = GetParam();
    EXPECT_EQ(IniFile::parse(c.file).find(QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
              c.expected);
}

// A Setup.ini with CRLF line endings. Its values hold colons, backslashes, plus and equals signs,
// a comma and a UNC path, which the parser must keep as written, and one key has a blank inside
// it.
const QByteArray setupIni = "[DB]\r\n"
                            "StringaDiConnessione=server:C:\\Zelk\\Dati\\ZELK.FDB\r\n"
                            "NomeUtente=sysdba\r\n"
                            "Password=qT9+/w==\r\n"
                            "\r\n"
                            "[Percorsi]\r\n"
                            "Percorso Foto=\\\\nas\\foto,archivio\r\n";

// The text (UTF-8 in the source) as a Windows editor saves it in UTF-16, with its mark.
QByteArray utf16(const QByteArray &utf8, bool littleEndian)
{
    // WriteBom puts the byte-order mark first, so the parser can tell UTF-16, and its byte order,
    // from the file's first bytes.
    QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::WriteBom);
    // The source's UTF-8 is decoded to a QString first, so an accented letter becomes one UTF-16
    // unit and not two.
    return encoder.encode(QString::fromUtf8(utf8));
}

// The expected values show the rules the parser keeps. Blanks around names and values are trimmed,
// but blanks inside a matching pair of quotes stay, and a quote without its partner is kept. ';'
// and '#' start a comment only at the start of a line. A key before any section, or under a header
// missing its ']', is not found. Of two keys differing only in letter case, the first wins, even
// across a repeated section. A trailing odd byte after UTF-16 text does not stop the rest from
// being read, and bytes holding NULs give no value.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileLookup,
    ::testing::Values(
        Lookup{"BackslashesAndColonKept", setupIni, "DB", "StringaDiConnessione",
               QStringLiteral("server:C:\\Zelk\\Dati\\ZELK.FDB")},
        Lookup{"Base64PaddingKept", setupIni, "DB", "Password", QStringLiteral("qT9+/w==")},
        Lookup{"CommaAndUncPathKept", setupIni, "Percorsi", "Percorso Foto",
               QStringLiteral("\\\\nas\\foto,archivio")},
        Lookup{"NamesIgnoreLetterCase", setupIni, "db", "NOMEUTENTE", QStringLiteral("sysdba")},
        Lookup{"OddSpacing", "  [ Connessione ]  \n  Port   =   10111  \n", "Connessione", "Port",
               QStringLiteral("10111")},
        Lookup{"DoubleQuotesRemoved", "[C]\nHost=\" scambio.example \"\n", "C", "Host",
               QStringLiteral(" scambio.example ")},
        Lookup{"SingleQuotesRemoved", "[C]\nHost='a=b'\n", "C", "Host", QStringLiteral("a=b")},
        Lookup{"UnpairedQuoteKept", "[C]\nHost=\"abc\n", "C", "Host", QStringLiteral("\"abc")},
        Lookup{"SemicolonInsideValueKept", "[C]\nX=a;b ; c\n", "C", "X", QStringLiteral("a;b ; c")},
        Lookup{"LoneCarriageReturns", "[A]\rK=1\r[B]\rK=2\r", "B", "K", QStringLiteral("2")},
        Lookup{"CommentLinesIgnored", "[A]\n;K=1\n# K=2\nK=3\n", "A", "K", QStringLiteral("3")},
        Lookup{"FirstOccurrenceWins", "[A]\nK=1\nk=2\n[a]\nK=3\n", "A", "K", QStringLiteral("1")},
        Lookup{"EmptyValueIsPresent", "[A]\nK=\n", "A", "K", QString()},
        Lookup{"KeyBeforeAnySectionIgnored", "K=1\n[A]\n", "A", "K", std::nullopt},
        Lookup{"KeysOfBrokenHeaderIgnored", "[A]\nK=1\n[B\nK=2\n", "B", "K", std::nullopt},
        Lookup{"UnknownSectionsDoNotDisturb", "[Altro]\nK=x\n[A]\nK=y\n", "A", "K",
               QStringLiteral("y")},
        Lookup{"Cp1252Decoded", "[Percorsi]\nPercorso Foto=C:\\Propriet\xE0\n", "Percorsi",
               "Percorso Foto", QStringLiteral("C:\\Proprietà")},
        Lookup{"Utf8WithByteOrderMark", "\xEF\xBB\xBF[Percorsi]\nPercorso Foto=Citt\xC3\xA0\n",
               "Percorsi", "Percorso Foto", QStringLiteral("Città")},
        // Regression: a Setup.ini saved by a Windows editor as "Unicode" was read as empty.
        Lookup{"Utf16LittleEndianWithByteOrderMark", utf16(setupIni + "Città=1\r\n", true), "DB",
               "StringaDiConnessione", QStringLiteral("server:C:\\Zelk\\Dati\\ZELK.FDB")},
        Lookup{"Utf16BigEndianWithByteOrderMark", utf16("[Percorsi]\nPercorso Foto=Città\n", false),
               "Percorsi", "Percorso Foto", QStringLiteral("Città")},
        Lookup{"Utf16WithAnOddLastByte", utf16("[A]\r\nK=v\r\n", true) + 'x', "A", "K",
               QStringLiteral("v")},
        Lookup{"MissingKey", setupIni, "DB", "Ruolo", std::nullopt},
        Lookup{"EmptyFile", "", "DB", "NomeUtente", std::nullopt},
        Lookup{"BinaryGarbage", QByteArray("\x00\xFF[\x01=\x02\n=x\n", 10), "DB", "K",
               std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// One integer() case: the text after "Port=" and the value integer() must return for it, 10110
// being the fallback the test passes.
struct Number {
    const char *value;
    int expected;
};

std::ostream &operator<<(std::ostream &os, const Number &row)
{
    return os << '"' << row.value << '"';
}

class IniFileInteger : public ::testing::TestWithParam<Number> {};

TEST_P(IniFileInteger, ReadsDecimalNumbersElseTheFallback)
{
    const IniFile ini =
        IniFile::parse(QByteArray("[Connessione]\nPort=") + GetParam().value + "\n");
    // Only decimal digits with an optional minus sign, with blanks around them, give a number.
    // Hex, inner blanks, trailing letters, a lone '+' and a value beyond int's range all give the
    // fallback; for example "99999999999" overflows int and yields 10110.
    EXPECT_EQ(ini.integer(QStringLiteral("Connessione"), QStringLiteral("Port"), 10110),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniFileInteger,
                         ::testing::Values(Number{"10111", 10111}, Number{"  42 ", 42},
                                           Number{"-5", -5}, Number{"", 10110},
                                           Number{"diecimila", 10110}, Number{"12ab", 10110},
                                           Number{"0x10", 10110}, Number{"1 2", 10110},
                                           Number{"99999999999", 10110}, Number{"+", 10110}),
                         [](const auto &info) { return std::to_string(info.index); });

// text() treats an empty value like a missing one: "NomeUtente=" is present to find(), but here it
// yields the fallback "s".
TEST(IniFile, TextFallsBackOnMissingOrEmptyValues)
{
    const IniFile ini = IniFile::parse("[DB]\nNomeUtente=\nPassword=x\n");
    EXPECT_EQ(ini.text(QStringLiteral("DB"), QStringLiteral("NomeUtente"), QStringLiteral("s")),
              QStringLiteral("s"));
    EXPECT_EQ(ini.text(QStringLiteral("DB"), QStringLiteral("Ruolo"), QStringLiteral("r")),
              QStringLiteral("r"));
    EXPECT_EQ(ini.text(QStringLiteral("DB"), QStringLiteral("Password"), QStringLiteral("p")),
              QStringLiteral("x"));
}

TEST(IniFile, LoadsAFileAndToleratesAMissingOne)
{
    tests::TempDir dir;
    QFile file(dir.file(QStringLiteral("Setup.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(setupIni);
    file.close();

    // load() reads the file from disk. A missing file gives an object whose exists() is false and
    // whose find() returns nullopt, with no error raised.
    const IniFile loaded = IniFile::load(file.fileName());
    EXPECT_TRUE(loaded.exists());
    EXPECT_EQ(loaded.text(QStringLiteral("DB"), QStringLiteral("NomeUtente")),
              QStringLiteral("sysdba"));

    const IniFile missing = IniFile::load(dir.file(QStringLiteral("Nessuno.ini")));
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.find(QStringLiteral("DB"), QStringLiteral("NomeUtente")), std::nullopt);
}

// A file that is there but cannot be read is told from a missing one, so that a reader can
// refuse to go on with the defaults.
TEST(IniFile, TellsAFileThatCannotBeReadFromAMissingOne)
{
    tests::TempDir dir;
    const QString notForTheSeat = dir.file(QStringLiteral("Riservato.ini"));
    QFile file(notForTheSeat);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(setupIni);
    file.close();
    // Owner-only permissions keep the seat user out of this file, while openToSeats lets that user
    // reach the folder. The seat's load therefore fails on the file's permissions, not on its
    // path.
    ASSERT_TRUE(QFile::setPermissions(notForTheSeat, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(tests::SeatUser::openToSeats(dir.path()));
    // A folder with an ini file's name, so that load() meets a path that exists but is not a
    // regular file.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("Cartella.ini"))));

    // exists is true only when the file was read. readError holds the errno of a failed read, and
    // is 0 both after a successful read and for a plain absence, which tells an unreadable file
    // from a missing one.
    const struct {
        const char *name;
        const char *file;
        bool asSeat;
        bool exists;
        int readError;
    } cases[] = {
        {"read", "Riservato.ini", false, true, 0},
        {"missing", "Nessuno.ini", false, false, 0},
        {"in a missing folder", "Manca/Setup.ini", false, false, 0},
        {"not for this user", "Riservato.ini", true, false, EACCES},
        {"a folder", "Cartella.ini", false, false, EISDIR},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<tests::SeatUser> seat;
        // The SeatUser is held only across load() and reset right after, so the checks below run
        // without it.
        if (c.asSeat)
            seat.emplace();
        const IniFile ini = IniFile::load(dir.file(QString::fromLatin1(c.file)));
        seat.reset();
        EXPECT_EQ(ini.exists(), c.exists);
        EXPECT_EQ(ini.readError(), c.readError);
        EXPECT_EQ(ini.find(QStringLiteral("DB"), QStringLiteral("NomeUtente")).has_value(),
                  c.exists);
    }
}

} // namespace
