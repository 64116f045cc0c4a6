/*
 * Checks how SetupSettings::read turns a Setup.ini in a temporary program folder into settings,
 * and how photoFolderFor, prepareDataFolder and MainWindowServices::digitsOnly derive their
 * results. Each parameterized suite runs a table of cases through one test body. The body builds a
 * tests::ProgramFolder, writes the file or database the case needs, and calls the function. It
 * then compares each result with the case's expectation, resolving relative names against the
 * folder path. The first data-folder test expects prepareDataFolder to return the ProgramFolder's
 * own data folder.
 */
#include "desk/common/SetupSettings.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/ProgramFolders.h"
#include "tests/desk/shell/ProgramFolder.h"

#include "BuildSettings.h"

#include <QDir>
#include <QFile>

#include "tests/desk/shell/TestPrinters.h"

#include <gtest/gtest.h>

using desk::common::SetupSettings;

namespace {

using tests::operator<<;

// One row of the reading table: the raw Setup.ini bytes and the values read must yield. An empty
// byte array still writes an empty file, while std::nullopt writes none.
struct SetupCase {
    const char *name;
    std::optional<QByteArray> file; // no value: no Setup.ini at all
    const char *databaseName;       // relative to the program folder unless it has ":" or "/"
    const char *user;
    const char *photoFolder; // relative to the program folder; "" when not set
    const char *host;        // nullptr: the build's exchange host
    // Expected exchange port, 10110 whenever Port is missing, not a number or out of range;
    // timeoutMs likewise falls back to 300000.
    int port;
    int timeoutMs;
};

// An empty fixture, so that TEST_P can reach the SetupCase of the running instance.
class SetupSettingsRead : public ::testing::TestWithParam<SetupCase> {};

// UTF-16 little-endian code units of ASCII text, without a mark.
QByteArray utf16le(const char *ascii)
{
    // Each ASCII character is followed by a zero byte, so "[D" becomes '[', 0, 'D', 0; the caller
    // prepends the FF FE mark itself.
    QByteArray units;
    for (const char *c = ascii; *c; ++c)
        units.append(*c).append('\0');
    return units;
}

TEST_P(SetupSettingsRead, AppliesDefaultsToWhatIsMissingOrBroken)
{
    const SetupCase &c = GetParam();
    tests::ProgramFolder folder;
    // An empty QByteArray still has a value here, so the "Empty" case writes a zero-length
    // Setup.ini.
    if (c.file)
        folder.writeSetupIni(*c.file);

    const SetupSettings s = SetupSettings::read(folder.path());
    const QString dbName = QString::fromUtf8(c.databaseName);
    // A name with a ':' (a server form, such as "agenzia/3051:/srv/...") or a leading '/' is
    // expected as written; any other, such as "Zelk.fdb", is expected joined to the program
    // folder.
    EXPECT_EQ(s.databaseName,
              dbName.contains(QLatin1Char(':')) || dbName.startsWith(QLatin1Char('/'))
                  ? dbName
                  : folder.file(dbName));
    EXPECT_EQ(s.databaseUser, QString::fromUtf8(c.user));
    // An empty expected photo folder means an empty QString, not the program folder itself.
    EXPECT_EQ(s.photoFolder,
              *c.photoFolder ? folder.file(QString::fromUtf8(c.photoFolder)) : QString());
    EXPECT_EQ(s.exchangeHost, QString::fromUtf8(c.host ? c.host : build::exchangeHost));
    EXPECT_EQ(s.exchangePort, c.port);
    EXPECT_EQ(s.exchangeTimeoutMs, c.timeoutMs);
    // No case's file names a support address or an SMS gateway, so both must equal the build
    // values.
    EXPECT_EQ(s.supportEmail, QString::fromUtf8(build::supportEmail));
    EXPECT_EQ(s.smsGatewayAddress, QString::fromUtf8(build::smsGatewayUrl));
}

// The last lambda turns each case name into the test name, so the names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupSettingsRead,
    ::testing::Values(
        SetupCase{"Missing", std::nullopt, "Zelk.fdb", "sysdba", "", nullptr, 10110, 300000},
        SetupCase{"Empty", QByteArray(), "Zelk.fdb", "sysdba", "", nullptr, 10110, 300000},
        SetupCase{"EmptyValues",
                  "[DB]\nStringaDiConnessione=\nNomeUtente=\n[Percorsi]\nPercorso Foto=\n",
                  "Zelk.fdb", "sysdba", "", nullptr, 10110, 300000},
        SetupCase{"UnknownSectionsOnly", "[Varie]\nStringaDiConnessione=altro.fdb\n", "Zelk.fdb",
                  "sysdba", "", nullptr, 10110, 300000},
        SetupCase{"WindowsLineEndsAndOddSpacing",
                  "[ DB ]\r\n  StringaDiConnessione =  Dati/Agenzia.fdb \r\n"
                  "nomeutente=MARIO\r\n[connessione]\r\n Port = 10111\r\n",
                  "Dati/Agenzia.fdb", "MARIO", "", nullptr, 10111, 300000},
        SetupCase{"QuotedValues",
                  "[DB]\nStringaDiConnessione=\"server:/srv/zelk/ZELK.FDB\"\n"
                  "[Connessione]\nHost='scambio.example'\nTimeOut=\"5000\"\n",
                  "server:/srv/zelk/ZELK.FDB", "sysdba", "", "scambio.example", 10110, 5000},
        SetupCase{"NonNumericPortAndTimeOut", "[Connessione]\nPort=diecimila\nTimeOut=5 minuti\n",
                  "Zelk.fdb", "sysdba", "", nullptr, 10110, 300000},
        SetupCase{"PortOutOfRange", "[Connessione]\nPort=70000\nTimeOut=-1\n", "Zelk.fdb", "sysdba",
                  "", nullptr, 10110, 300000},
        // Regression: saved by a Windows editor as "Unicode" (UTF-16 with its mark), or as
        // UTF-8 with a mark, the file read as all defaults: the seat opened a local database.
        SetupCase{"Utf16LittleEndianFromAWindowsEditor",
                  QByteArray("\xFF\xFE", 2) + utf16le("[DB]\r\nNomeUtente=MARIA\r\n") +
                      utf16le("StringaDiConnessione=agenzia/3051:/srv/zelk/ZELK.FDB\r\n"
                              "[Connessione]\r\nPort=10111\r\n"),
                  "agenzia/3051:/srv/zelk/ZELK.FDB", "MARIA", "", nullptr, 10111, 300000},
        SetupCase{"Utf8WithItsMark",
                  "\xEF\xBB\xBF[DB]\r\nStringaDiConnessione=agenzia:/srv/zelk/ZELK.FDB\r\n",
                  "agenzia:/srv/zelk/ZELK.FDB", "sysdba", "", nullptr, 10110, 300000},
        SetupCase{"AbsoluteAndRelativePaths",
                  "[DB]\nStringaDiConnessione=/srv/zelk/Zelk.fdb\n"
                  "[Percorsi]\nPercorso Foto=Immagini\n",
                  "/srv/zelk/Zelk.fdb", "sysdba", "Immagini", nullptr, 10110, 300000}),
    [](const auto &info) { return std::string(info.param.name); });

// The value keeps its '+', '/' and '=' characters exactly; read must not decode or trim the Base64
// text.
TEST(SetupSettings, KeepsThePasswordInItsStoredFormByteForByte)
{
    tests::ProgramFolder folder;
    folder.writeSetupIni("[DB]\r\nPassword=qT9+/w==\r\n");
    EXPECT_EQ(SetupSettings::read(folder.path()).storedDatabasePassword,
              QStringLiteral("qT9+/w=="));
}

// One row of the photo-folder rule. It gives whether an empty Zelk.fdb is created in the program
// folder, the database name with %1 for that folder, the configured folder and the expected
// result.
struct PhotoCase {
    const char *name;
    bool databaseFileExists;
    const char *databaseName; // "%1" is the program folder
    const char *configured;
    const char *expected; // "{p}" program folder, "{d}" data folder
};

class PhotoFolderRule : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(PhotoFolderRule, FollowsTheDatabaseOrTheSetting)
{
    const PhotoCase &c = GetParam();
    tests::ProgramFolder folder;
    // The file is made empty, since the cases only need it to exist or not.
    if (c.databaseFileExists) {
        QFile db(folder.file(QStringLiteral("Zelk.fdb")));
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    }
    const QString dataFolder = folder.dataFolder();
    const QString databaseName = QString::fromUtf8(c.databaseName).arg(folder.path());
    EXPECT_EQ(
        desk::common::photoFolderFor(databaseName, QString::fromUtf8(c.configured), dataFolder),
        QString::fromUtf8(c.expected)
            .replace(QStringLiteral("{p}"), folder.path())
            .replace(QStringLiteral("{d}"), dataFolder));
}

// With no configured folder, the result is Foto beside an existing local database file and Foto in
// the data folder otherwise. A configured folder wins, with a trailing '/' dropped, so
// "/srv/foto/" gives "/srv/foto".
INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoFolderRule,
    ::testing::Values(
        PhotoCase{"BesideAnExistingDatabaseFile", true, "%1/Zelk.fdb", "", "{p}/Foto"},
        PhotoCase{"InTheDataFolderForAServerDatabase", false, "server:%1/Zelk.fdb", "", "{d}/Foto"},
        PhotoCase{"InTheDataFolderForAMissingFile", false, "%1/Zelk.fdb", "", "{d}/Foto"},
        PhotoCase{"SettingWinsOverAnExistingFile", true, "%1/Zelk.fdb", "/srv/foto/", "/srv/foto"},
        PhotoCase{"SettingWinsForAServerDatabase", false, "server:/db/Zelk.fdb", "/srv/foto",
                  "/srv/foto"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DataFolder, IsTheOverrideWhenSetAndIsMade)
{
    tests::ProgramFolder folder;
    // The out-parameter starts false, so only a true set by the call passes.
    bool made = false;
    EXPECT_EQ(desk::common::prepareDataFolder(&made), folder.dataFolder());
    EXPECT_TRUE(made);
    EXPECT_TRUE(QDir(folder.dataFolder()).exists());
}

TEST(DataFolder, ReportsAFolderThatCannotBeMade)
{
    tests::ProgramFolder folder;
    // A plain file named "file" stops the override folder file/Zelk from being created beneath it.
    QFile blocker(folder.file(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    qputenv("ZELK_DATA_DIR", QFile::encodeName(folder.file(QStringLiteral("file/Zelk"))));
    // It starts true, so the test sees the call turn it false.
    bool made = true;
    desk::common::prepareDataFolder(&made);
    EXPECT_FALSE(made);
}

// The text is UTF-16 so that non-ASCII digits can be written as literals; the expectation is
// Latin-1 because only ASCII digits may come out.
struct Digits {
    const char *name;
    const char16_t *text;
    const char *expected;
};

class DigitsOnly : public ::testing::TestWithParam<Digits> {};

TEST_P(DigitsOnly, KeepsTheAsciiDigitsInOrder)
{
    EXPECT_EQ(desk::common::MainWindowServices::digitsOnly(QString::fromUtf16(GetParam().text)),
              QString::fromLatin1(GetParam().expected));
}

// Every non-digit is dropped and order is kept: "+39 (0)55-123 456" gives "39055123456".
INSTANTIATE_TEST_SUITE_P(
    Cases, DigitsOnly,
    ::testing::Values(Digits{"Phone", u"+39 (0)55-123 456", "39055123456"},
                      Digits{"NoDigits", u"nessun numero", ""}, Digits{"Empty", u"", ""},
                      // Arabic-Indic and full-width digits are no digits of a stored phone.
                      Digits{"OtherScripts", u"٣٤ ５6", "6"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

// The SMS gateway is named where the fake-peers command and the README put it.
TEST(SetupSettings, TheSmsGatewayComesFromConnessione)
{
    tests::ProgramFolder folder;
    folder.writeSetupIni("[Connessione]\r\nHost=127.0.0.1\r\nGateway SMS = http://127.0.0.1:8080 "
                         "\r\n");
    EXPECT_EQ(SetupSettings::read(folder.path()).smsGatewayAddress,
              QStringLiteral("http://127.0.0.1:8080"));
}
