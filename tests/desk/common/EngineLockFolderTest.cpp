/*
 * Checks how chooseEngineLockFolder picks the engine's lock folder. With FIREBIRD_LOCK unset, it
 * creates a per-user folder under TMPDIR named with the effective user id and exports that folder
 * in FIREBIRD_LOCK. With the variable already set, it returns that value unchanged and creates
 * nothing under TMPDIR.
 */
#include "desk/common/EngineLockFolder.h"

#include "tests/support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using desk::common::chooseEngineLockFolder;

namespace {

// Each case runs in its own process: the variables changed here are this process's alone.
TEST(EngineLockFolder, WithoutAChosenFolderTheEngineLocksInTheUsersPrivateTempFolder)
{
    tests::TempDir tmp;
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    qunsetenv("FIREBIRD_LOCK");

    const QString folder = chooseEngineLockFolder();

    // For example, effective user id 1000 gives <TMPDIR>/zelk-1000/firebird.
    EXPECT_EQ(folder, tmp.file(QStringLiteral("zelk-%1/firebird").arg(geteuid())));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), folder);
}

TEST(EngineLockFolder, AFolderChosenInTheEnvironmentIsKept)
{
    tests::TempDir tmp;
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    qputenv("FIREBIRD_LOCK", "/srv/zelk/lock");

    EXPECT_EQ(chooseEngineLockFolder(), QStringLiteral("/srv/zelk/lock"));
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), QStringLiteral("/srv/zelk/lock"));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("zelk-%1").arg(geteuid()))));
}

} // namespace
