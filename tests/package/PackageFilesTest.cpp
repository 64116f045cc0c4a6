// What a Debian administrator expects of the package's files: hardened programs, a manual page
// and a changelog as Debian keeps them, dependencies named once, and the same package each
// time it is made from the same commit.

#include "tests/package/PackagePaths.h"
#include "tests/package/PackageRoot.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <vector>

using tests::packageFile;
using tests::PackageRoot;
using tests::readFile;
using tests::runProgram;
using tests::sourcePath;

namespace {

QString text(const char *value)
{
    return QString::fromUtf8(value);
}

// The four programs, wherever the package puts them.
QHash<QString, QString> installedPrograms(const PackageRoot &root)
{
    static const QSet<QString> names{QStringLiteral("Zelk"), QStringLiteral("Update"),
                                     QStringLiteral("Allestor"), QStringLiteral("AllestorMessage")};
    QHash<QString, QString> programs;
    QDirIterator files(root.path(QString()), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (names.contains(files.fileName()))
            programs.insert(files.fileName(), file);
    }
    return programs;
}

// The functions of glibc that have a checked form (__name_chk), as lintian lists them.
QSet<QString> fortifiableFunctions()
{
    QSet<QString> names;
    const QByteArray list =
        readFile(QStringLiteral("/usr/share/lintian/data/binaries/hardened-functions"));
    for (const QByteArray &line : list.split('\n')) {
        const QByteArray name = line.trimmed();
        if (!name.isEmpty() && !name.startsWith('#'))
            names << QString::fromLatin1(name);
    }
    return names;
}

// The functions a program takes from its libraries (undefined dynamic symbols, no version).
QSet<QString> importedFunctions(const QString &program)
{
    const auto run = runProgram(QStringLiteral("readelf"),
                                {QStringLiteral("--wide"), QStringLiteral("--dyn-syms"), program});
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    static const QRegularExpression undefined(QStringLiteral(R"(\sUND\s+([^@\s]+))"));
    QSet<QString> names;
    for (const QString &line : run.output.split(QLatin1Char('\n'))) {
        const auto match = undefined.match(line);
        if (match.hasMatch())
            names << match.captured(1);
    }
    return names;
}

// The installed programs had PIE and RELRO only: no BIND_NOW, no stack protector, none of
// glibc's checked functions, though Zelk parses network replies and Allestor runs as root.
TEST(PackageFiles, InstalledProgramsAreHardened)
{
    PackageRoot root;
    root.extract();
    const QHash<QString, QString> programs = installedPrograms(root);
    const QSet<QString> fortifiable = fortifiableFunctions();
    ASSERT_TRUE(fortifiable.contains(QStringLiteral("snprintf")));
    // Which programs show checked calls: Zelk's only calls of such functions (a one-byte read,
    // a readlink into a buffer sized at run time) need no check or can have none, and
    // AllestorMessage makes none; that their code is compiled for it too, the build's test
    // of the package's compile commands shows.
    struct Case {
        const char *program;
        bool checkedCalls;
    };
    const std::vector<Case> cases{
        {"Zelk", false}, {"Update", true}, {"Allestor", true}, {"AllestorMessage", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        const QString program = programs.value(text(c.program));
        ASSERT_FALSE(program.isEmpty());
        const auto dynamic =
            runProgram(QStringLiteral("readelf"),
                       {QStringLiteral("--wide"), QStringLiteral("--dynamic"), program});
        EXPECT_TRUE(dynamic.output.contains(
            QRegularExpression(QStringLiteral(R"(\(FLAGS\)\s.*\bBIND_NOW\b)"))))
            << dynamic.output.toStdString();
        EXPECT_TRUE(dynamic.output.contains(
            QRegularExpression(QStringLiteral(R"(\(FLAGS_1\)\s+Flags:.*\bNOW\b)"))));
        EXPECT_TRUE(dynamic.output.contains(
            QRegularExpression(QStringLiteral(R"(\(FLAGS_1\)\s+Flags:.*\bPIE\b)"))));
        const auto headers =
            runProgram(QStringLiteral("readelf"),
                       {QStringLiteral("--wide"), QStringLiteral("--program-headers"), program});
        EXPECT_TRUE(headers.output.contains(QLatin1String("GNU_RELRO")));

        const QSet<QString> imported = importedFunctions(program);
        EXPECT_TRUE(imported.contains(QStringLiteral("__stack_chk_fail")));
        QStringList checked;
        static const QRegularExpression checkedForm(QStringLiteral("^__(.+)_chk$"));
        for (const QString &name : imported) {
            const auto match = checkedForm.match(name);
            if (match.hasMatch() && fortifiable.contains(match.captured(1)))
                checked << name;
        }
        if (c.checkedCalls) {
            EXPECT_FALSE(checked.isEmpty());
        }
    }
}

// gzip -9n: the greatest compression, and neither the file's name nor its time in the header.
void expectCompressedAsDebianWants(const QString &file)
{
    const QByteArray bytes = readFile(file);
    ASSERT_GE(bytes.size(), 10) << file.toStdString();
    EXPECT_EQ(bytes.left(3), QByteArray("\x1f\x8b\x08", 3));
    EXPECT_EQ(bytes.at(3) & 0x08, 0) << "a file name stored";
    EXPECT_EQ(bytes.mid(4, 4), QByteArray(4, '\0')) << "a time stored";
    EXPECT_EQ(bytes.at(8), 2) << "not the greatest compression";
}

// The package had no manual page (zelk(1)) and no changelog.
TEST(PackageFiles, ManualPageAndChangelogAreThereAsDebianKeepsThem)
{
    PackageRoot root;
    root.extract();
    const QString page = root.path(QStringLiteral("/usr/share/man/man1/zelk.1.gz"));
    expectCompressedAsDebianWants(page);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    // As lintian reads it: any warning of groff is a fault of the page.
    const auto check =
        runProgram(QStringLiteral("man"),
                   {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                    QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"), page},
                   environment);
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_TRUE(check.errorOutput.isEmpty()) << check.errorOutput.toStdString();
    const auto shown = runProgram(QStringLiteral("man"), {QStringLiteral("-l"), page}, environment);
    ASSERT_EQ(shown.exitCode, 0) << shown.errorOutput.toStdString();
    for (const char *words :
         {"NAME", "estate agency desk", "SYNOPSIS", "DESCRIPTION", "FILES", "Setup.ini", "Allestor",
          "AllestorMessage", "Update", "ZELK_AGENCY_GROUP"})
        EXPECT_TRUE(shown.output.contains(text(words))) << words;

    // A native package's changelog (its version has no Debian revision) is changelog.gz; its
    // latest entry is this version.
    ASSERT_FALSE(QStringLiteral(ZELK_TEST_PACKAGE_VERSION).contains(QLatin1Char('-')));
    EXPECT_FALSE(
        QFileInfo::exists(root.path(QStringLiteral("/usr/share/doc/zelk/changelog.Debian.gz"))));
    const QString changelog = root.path(QStringLiteral("/usr/share/doc/zelk/changelog.gz"));
    expectCompressedAsDebianWants(changelog);
    const QString plain = root.scratch(QStringLiteral("changelog"));
    const auto unpacked = runProgram(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("gzip -dc \"$0\" > \"$1\""), changelog, plain});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.errorOutput.toStdString();
    const auto version = runProgram(QStringLiteral("dpkg-parsechangelog"),
                                    {QStringLiteral("-l"), plain, QStringLiteral("-SVersion")});
    EXPECT_EQ(version.errorOutput, QString());
    EXPECT_EQ(version.output.trimmed(), QStringLiteral(ZELK_TEST_PACKAGE_VERSION));
}

// libicu72 was named as a dependency of its own, though the engine's package depends on it.
TEST(PackageFiles, NamesNoDependencyTheEngineBringsItself)
{
    const auto depends =
        runProgram(QStringLiteral("dpkg-deb"),
                   {QStringLiteral("-f"), packageFile(), QStringLiteral("Depends")});
    ASSERT_EQ(depends.exitCode, 0) << depends.errorOutput.toStdString();
    const QStringList ours = depends.output.trimmed().split(QStringLiteral(", "));
    const auto engine = runProgram(QStringLiteral("dpkg-query"),
                                   {QStringLiteral("-W"), QStringLiteral("-f=${Depends}"),
                                    QStringLiteral("firebird3.0-server-core")});
    ASSERT_EQ(engine.exitCode, 0) << engine.errorOutput.toStdString();
    EXPECT_TRUE(ours.contains(QStringLiteral("firebird3.0-server-core")));
    EXPECT_TRUE(engine.output.contains(QRegularExpression(QStringLiteral(R"((^|, )libicu72\b)"))));
    for (const QString &dependency : ours)
        EXPECT_FALSE(dependency.startsWith(QLatin1String("libicu"))) << dependency.toStdString();
}

// Every time in a package: its members' (the ar archive's) and those of the entries of its
// control and data archives, in seconds since 1970.
QSet<qint64> packageTimes(const QString &package)
{
    QSet<qint64> times;
    // The ar archive: "!<arch>\n", then each member's 60-byte header (its time at 16, 12
    // characters; its size at 48, 10) and its bytes, padded to an even length.
    const QByteArray bytes = readFile(package);
    EXPECT_TRUE(bytes.startsWith("!<arch>\n"));
    for (qsizetype at = 8; at + 60 <= bytes.size();) {
        times << bytes.mid(at + 16, 12).trimmed().toLongLong();
        const qsizetype size = bytes.mid(at + 48, 10).trimmed().toLongLong();
        at += 60 + size + (size % 2);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    static const QRegularExpression time(QStringLiteral(R"( (\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) )"));
    for (const char *archive : {"--ctrl-tarfile", "--fsys-tarfile"}) {
        const auto run = runProgram(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("dpkg-deb %1 \"$0\" | tar -tv --full-time").arg(text(archive)),
             package},
            environment);
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
        for (const QString &line : run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const auto match = time.match(line);
            EXPECT_TRUE(match.hasMatch()) << line.toStdString();
            const QString utc = match.captured(1).replace(QLatin1Char(' '), QLatin1Char('T'));
            times << QDateTime::fromString(utc + QLatin1Char('Z'), Qt::ISODate).toSecsSinceEpoch();
        }
    }
    return times;
}

// The same build made another package each time: its files were dated by the build.
TEST(PackageFiles, MadeTwiceWithOneSourceDateEpochThePackagesAreTheSameToTheByte)
{
    tests::TempDir scratch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1700000000"));
    QStringList packages;
    for (const QString &folder : {QStringLiteral("first"), QStringLiteral("second")}) {
        const auto run =
            runProgram(text(tests::kCPackCommand),
                       {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                        text(tests::kBuildFolder) + QStringLiteral("/CPackConfig.cmake"),
                        QStringLiteral("-B"), scratch.file(folder)},
                       environment);
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errorOutput.toStdString();
        packages << scratch.file(folder + QLatin1Char('/') + QFileInfo(packageFile()).fileName());
    }
    const QByteArray first = readFile(packages.first());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first == readFile(packages.last()));
    EXPECT_EQ(packageTimes(packages.first()), QSet<qint64>{1700000000});
}

// Made without SOURCE_DATE_EPOCH (as the fixture makes it), the package is dated by the
// changelog's latest entry, as dpkg-buildpackage dates its packages, not by the build.
TEST(PackageFiles, WithoutSourceDateEpochEveryFileIsDatedByTheChangelog)
{
    const auto run =
        runProgram(QStringLiteral("dpkg-parsechangelog"),
                   {QStringLiteral("-l"), sourcePath(QStringLiteral("packaging/changelog")),
                    QStringLiteral("-STimestamp")});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    const qint64 changelogTime = run.output.trimmed().toLongLong();
    ASSERT_GT(changelogTime, 0);
    EXPECT_EQ(packageTimes(packageFile()), QSet<qint64>{changelogTime});
}

} // namespace
