#include "setup/InstallationPaths.h"

#include "tests/setup/AllestorRun.h"

#include <QDir>

#include <gtest/gtest.h>

using setup::InstallationPaths;

namespace {

TEST(InstallationPaths, GivesTheRightsInTheInstallationsOrder)
{
    tests::AllestorRun installed;
    const auto paths = InstallationPaths::find(installed.mainProgram(), installed.dataFolder());

    EXPECT_EQ(paths.rightsTargets(), installed.rightsTargets());
    EXPECT_TRUE(paths.databaseOnServer.isEmpty());
}

TEST(InstallationPaths, LeavesOutADatabaseOnAServer)
{
    tests::AllestorRun installed;
    installed.writeSetupIni("[DB]\r\nStringaDiConnessione=archivio:/srv/Zelk.fdb\r\n");

    const auto paths = InstallationPaths::find(installed.mainProgram(), installed.dataFolder());

    EXPECT_EQ(paths.databaseOnServer, QStringLiteral("archivio:/srv/Zelk.fdb"));
    QStringList expected = installed.rightsTargets();
    expected.removeAt(2);
    // With no database file here, the photos go into the data folder, as the program puts them.
    expected[2] = QDir(installed.dataFolder()).filePath(QStringLiteral("Foto"));
    EXPECT_EQ(paths.rightsTargets(), expected);
}

} // namespace
