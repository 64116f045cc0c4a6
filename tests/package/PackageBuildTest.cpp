// How the package is built: what `make package` builds, the versions the configuration takes,
// and compile commands that another checkout of the same commit finds in the compiler cache.

#include "tests/package/PackagePaths.h"
#include "tests/package/PackageRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <vector>

using tests::readFile;
using tests::runProgram;
using tests::sourcePath;
using tests::writeFile;

namespace {

QString text(const char *value)
{
    return QString::fromUtf8(value);
}

QString sourceFolder()
{
    return QDir::cleanPath(sourcePath(QString()));
}

bool buildsWithNinja()
{
    return text(tests::kCMakeGenerator).startsWith(QLatin1String("Ninja"));
}

// Every command the build tool would run for `targets` on a fresh configuration, whatever is
// built already; the build folder's and the checkout's paths made relative.
QStringList buildCommands(const QStringList &targets)
{
    const auto run = runProgram(text(tests::kBuildProgram),
                                QStringList{QStringLiteral("-C"), text(tests::kBuildFolder),
                                            QStringLiteral("-t"), QStringLiteral("commands")} +
                                    targets);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    QString output = run.output;
    output.replace(text(tests::kBuildFolder) + QLatin1Char('/'), QString());
    output.replace(sourceFolder() + QLatin1Char('/'), QString());
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The targets `make package` builds before CPack packs them, read from the commands make
// prints without running them.
QStringList makePackageTargets()
{
    const auto make = runProgram(QStringLiteral("make"),
                                 {QStringLiteral("-n"), QStringLiteral("-C"), sourceFolder(),
                                  QStringLiteral("package"),
                                  QStringLiteral("BUILD_DIR=") + text(tests::kBuildFolder)});
    EXPECT_EQ(make.exitCode, 0) << make.errorOutput.toStdString();
    static const QRegularExpression build(QStringLiteral(R"(cmake --build \S+ .*--target (.+)$)"));
    QStringList builds;
    for (const QString &line : make.output.split(QLatin1Char('\n'))) {
        const auto match = build.match(line.trimmed());
        if (match.hasMatch())
            builds << match.captured(1).trimmed();
    }
    if (builds.size() < 2 || builds.takeLast() != QStringLiteral("package")) {
        ADD_FAILURE() << "no build before CPack's: " << make.output.toStdString();
        return {};
    }
    QStringList targets;
    for (const QString &line : builds)
        targets += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return targets;
}

// The file a command makes (its -o), or nothing.
QString madeFile(const QString &command)
{
    static const QRegularExpression output(QStringLiteral(R"( -o (\S+))"));
    return output.match(command).captured(1);
}

bool isCompilation(const QString &command)
{
    return command.contains(QLatin1Char(' ') + text(tests::kCxxCompiler) + QLatin1Char(' ')) &&
           command.contains(QLatin1String(" -c "));
}

// `make package` built the whole tree, the tests included, though the package takes six
// targets.
TEST(PackageBuild, MakePackageBuildsWhatThePackageTakesAndNoTest)
{
    if (!buildsWithNinja())
        GTEST_SKIP() << "the build tool lists its commands only with Ninja";
    const QStringList targets = makePackageTargets();
    ASSERT_FALSE(targets.isEmpty());

    const QStringList commands = buildCommands(targets);

    QSet<QString> linked;
    for (const QString &command : commands) {
        EXPECT_FALSE(command.contains(QRegularExpression(QStringLiteral(R"((^|[ =])tests/)"))))
            << command.toStdString();
        EXPECT_FALSE(command.contains(QLatin1String("gtest"))) << command.toStdString();
        const QString file = madeFile(command);
        if (!file.isEmpty() && !file.endsWith(QLatin1String(".o")) &&
            !file.endsWith(QLatin1String(".a")))
            linked << file;
    }
    // The four programs, and the tools that make the database and the icon the package takes.
    EXPECT_EQ(linked,
              (QSet<QString>{QStringLiteral("bin/Zelk"), QStringLiteral("bin/Update"),
                             QStringLiteral("bin/Allestor"), QStringLiteral("bin/AllestorMessage"),
                             QStringLiteral("tools/zelk-makedb"),
                             QStringLiteral("packaging/zelk-icons")}));
}

// The packaged programs were built without Debian's hardening: every compilation of what the
// package takes has the stack protector and glibc's checked functions, and the programs are
// linked with their relocations resolved at start and read-only after it.
TEST(PackageBuild, WhatThePackageTakesIsBuiltWithDebiansHardening)
{
    if (!buildsWithNinja())
        GTEST_SKIP() << "the build tool lists its commands only with Ninja";
    const QStringList targets = makePackageTargets();
    ASSERT_FALSE(targets.isEmpty());
    bool compiled = false;
    QSet<QString> linked;
    for (const QString &command : buildCommands(targets)) {
        const QString words = command + QLatin1Char(' ');
        if (isCompilation(command)) {
            compiled = true;
            EXPECT_TRUE(words.contains(QLatin1String(" -fstack-protector-strong ")))
                << command.toStdString();
            // Not in a Debug build (it needs optimisation) nor under the sanitizers.
            EXPECT_EQ(words.contains(QLatin1String(" -D_FORTIFY_SOURCE=2 ")),
                      ZELK_TEST_FORTIFIED == 1)
                << command.toStdString();
        }
        const QString file = madeFile(command);
        if (file.startsWith(QLatin1String("bin/"))) {
            linked << file;
            EXPECT_TRUE(words.contains(QLatin1String(" -Wl,-z,relro ")) &&
                        words.contains(QLatin1String(" -Wl,-z,now ")))
                << command.toStdString();
        }
    }
    EXPECT_TRUE(compiled);
    EXPECT_EQ(linked.size(), 4);
}

// A version text that is not dotted numbers made the update check compare text, so that a
// signed 1.0.0.9 counted as newer than a running 1.0.0.10-rc1: the configuration refuses it.
TEST(PackageBuild, ConfigureRefusesAVersionThatIsNotDottedNumbers)
{
    struct Case {
        const char *version;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"1.0.0.10", true},      {"7", true},     {"4294967295.0", true}, {"01.2", true},
        {"1.0.0.10-rc1", false}, {"", false},     {"1..2", false},        {"1.2.", false},
        {" 1.2", false},         {"v1.2", false}, {"1,2", false},         {"1.4294967296", false},
        {"12345678901", false},
    };
    tests::TempDir scratch;
    const QString script = scratch.file(QStringLiteral("check.cmake"));
    writeFile(script, "include(\"" +
                          sourcePath(QStringLiteral("cmake/VersionText.cmake")).toUtf8() +
                          "\")\nzelk_check_version_text(\"${VERSION}\")\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        const auto run =
            runProgram(text(tests::kCMakeCommand), {QStringLiteral("-DVERSION=") + text(c.version),
                                                    QStringLiteral("-P"), script});
        EXPECT_EQ(run.exitCode == 0, c.accepted) << run.errorOutput.toStdString();
        if (!c.accepted) {
            EXPECT_TRUE(run.errorOutput.simplified().contains(
                QStringLiteral("ZELK_VERSION_TEXT \"%1\" is not a version").arg(text(c.version))))
                << run.errorOutput.toStdString();
        }
    }

    // The project's own configuration stops there, before it generates anything.
    const QString folder = scratch.file(QStringLiteral("build"));
    const auto configure = runProgram(text(tests::kCMakeCommand),
                                      {QStringLiteral("-S"), sourceFolder(), QStringLiteral("-B"),
                                       folder, QStringLiteral("-G"), text(tests::kCMakeGenerator),
                                       QStringLiteral("-DZELK_VERSION_TEXT=1.0.0.10-rc1")});
    EXPECT_NE(configure.exitCode, 0);
    EXPECT_TRUE(configure.errorOutput.simplified().contains(
        QStringLiteral("ZELK_VERSION_TEXT \"1.0.0.10-rc1\" is not a version")))
        << configure.errorOutput.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/build.ninja")));
}

// A fresh clone of the same commit compiled everything again: the compiler cache hashed the
// checkout's paths. Every compilation goes through the cache with the paths taken relative to
// the checkout and the working folder left out, and no definition holds a path of the tree
// (the cache makes the paths among the arguments relative, never one inside a value).
TEST(PackageBuild, EveryCompilationReachesTheCacheWithNoPathOfTheTreeInADefinition)
{
    if (!buildsWithNinja())
        GTEST_SKIP() << "the build tool lists its commands only with Ninja";
    if (text(tests::kCompilerCache).isEmpty())
        GTEST_SKIP() << "no compiler cache here";
    const auto run =
        runProgram(text(tests::kBuildProgram), {QStringLiteral("-C"), text(tests::kBuildFolder),
                                                QStringLiteral("-t"), QStringLiteral("commands")});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    const QString launcher =
        QStringLiteral("env CCACHE_BASEDIR=%1 CCACHE_NOHASHDIR=true CCACHE_STATSLOG=%2 %3 %4 ")
            .arg(sourceFolder(), text(tests::kBuildFolder) + QStringLiteral("/ccache-stats.log"),
                 text(tests::kCompilerCache), text(tests::kCxxCompiler));
    bool compiled = false;
    for (const QString &command : run.output.split(QLatin1Char('\n'))) {
        if (!isCompilation(command))
            continue; // links and generators
        compiled = true;
        EXPECT_TRUE(command.startsWith(launcher)) << command.toStdString();
        for (const QString &word : command.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word.startsWith(QLatin1String("-D"))) {
                EXPECT_FALSE(word.contains(sourceFolder()) ||
                             word.contains(text(tests::kBuildFolder)))
                    << word.toStdString() << " in " << command.toStdString();
            }
        }
    }
    EXPECT_TRUE(compiled);
}

// A fresh clone compiled the help pages' resource again, and made another program of the
// same commit: the resource held the pages' file times, which every checkout sets anew.
TEST(PackageBuild, TheHelpPagesResourceDoesNotChangeWithThePagesFileTimes)
{
    if (!buildsWithNinja())
        GTEST_SKIP() << "the build tool lists its commands only with Ninja";
    // The build's own resource compiler command, on a copy of the pages.
    QStringList rcc;
    for (const QString &command : buildCommands({}))
        if (command.contains(QLatin1String("/rcc ")) &&
            command.contains(QLatin1String("--name help_pages ")))
            rcc = command.section(QLatin1String("&& "), -1).split(QLatin1Char(' '));
    ASSERT_FALSE(rcc.isEmpty());
    tests::TempDir scratch;
    const QString pages = sourcePath(QStringLiteral("desk/shell/help/"));
    const QString page = scratch.file(QStringLiteral("PaginaNonRaggiungibile.html"));
    ASSERT_TRUE(QFile::copy(pages + QStringLiteral("PaginaNonRaggiungibile.html"), page));
    const QString program = rcc.takeFirst();
    for (QString &argument : rcc) {
        if (argument.endsWith(QLatin1String(".qrc"))) {
            QByteArray list = readFile(text(tests::kBuildFolder) + QLatin1Char('/') + argument);
            ASSERT_TRUE(list.contains(pages.toUtf8()));
            list.replace(pages.toUtf8(), scratch.file(QString()).toUtf8());
            argument = scratch.file(QStringLiteral("help_pages.qrc"));
            writeFile(argument, list);
        }
    }
    const int output = rcc.indexOf(QStringLiteral("--output")) + 1;
    ASSERT_GT(output, 0);
    QList<QByteArray> sources;
    for (const char *time : {"2001-02-03T04:05:06Z", "2025-06-07T08:09:10Z"}) {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromString(text(time), Qt::ISODate),
                                     QFileDevice::FileModificationTime));
        file.close();
        rcc[output] = scratch.file(QStringLiteral("qrc_%1.cpp").arg(sources.size()));
        const auto run = runProgram(program, rcc);
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
        sources << readFile(rcc[output]);
    }
    ASSERT_FALSE(sources.first().isEmpty());
    EXPECT_TRUE(sources.first() == sources.last());
}

} // namespace
