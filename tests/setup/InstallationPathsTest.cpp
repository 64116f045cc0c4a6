/*
 * Tests how InstallationPaths derives the program folder and its files from the main program's
 * path and a target root, and how placeBeneath places a path beneath the program or data folder.
 * It also tests how takeSettings sorts Setup.ini's database and photo folder into placed,
 * on-server or outside paths, and how planRights lists the rights to give each path. With a root,
 * paths in this computer's terms carry the root as a prefix, while programFolderInTarget keeps the
 * path as seen within it.
 */
#include "setup/InstallationPaths.h"
#include "setup/RightsPlan.h"

#include "desk/common/SetupSettings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using setup::Base;
using setup::InstallationPaths;
using setup::placeBeneath;
using setup::PlacedPath;

namespace {

TEST(InstallationPaths, TheProgramFolderIsTheOneTheMainProgramsPathNamesWithinTheTargetRoot)
{
    // The root's trailing slash must not double: "/srv/radice/" with "/opt/zelk" gives
    // "/srv/radice/opt/zelk". The "..", and "//" of the third case are normalized away.
    const struct {
        const char *mainProgram;
        const char *root;
        const char *programFolder;
        const char *inTarget;
    } cases[] = {
        {"/opt/zelk/Zelk", "", "/opt/zelk", "/opt/zelk"},
        {"/opt/zelk/Zelk", "/srv/radice/", "/srv/radice/opt/zelk", "/opt/zelk"},
        {"/opt/altro/../zelk//Zelk", "", "/opt/zelk", "/opt/zelk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mainProgram);
        const auto paths =
            InstallationPaths::find(QString::fromUtf8(c.mainProgram), QString::fromUtf8(c.root),
                                    QStringLiteral("/var/lib/zelk"));
        EXPECT_EQ(paths.programFolder, QString::fromUtf8(c.programFolder));
        EXPECT_EQ(paths.programFolderInTarget, QString::fromUtf8(c.inTarget));
        EXPECT_EQ(paths.mainProgram, paths.programFolder + QStringLiteral("/Zelk"));
        EXPECT_EQ(paths.setupIni, paths.programFolder + QStringLiteral("/Setup.ini"));
        EXPECT_EQ(paths.updater, paths.programFolder + QStringLiteral("/Update"));
    }
}

// Placement goes by whole path names after normalizing. "/opt/zelkx" shares a prefix with
// "/opt/zelk" yet is not beneath it, the folder itself, with or without a trailing slash, is not
// beneath itself, and a ".." that climbs out is refused.
TEST(InstallationPaths, APathCountsOnlyBeneathTheProgramFolderOrTheDataFolderByItsNames)
{
    const QString program = QStringLiteral("/opt/zelk");
    const QString data = QStringLiteral("/var/lib/zelk");
    const struct {
        const char *path;
        // nullopt unless the path lies strictly beneath one of the folders; otherwise the
        // normalized path, which folder it is beneath, and the rest relative to that folder.
        std::optional<PlacedPath> placed;
    } cases[] = {
        {"/opt/zelk/Zelk.fdb", PlacedPath{"/opt/zelk/Zelk.fdb", Base::ProgramFolder, "Zelk.fdb"}},
        {"/opt/zelk/archivio/./A.fdb",
         PlacedPath{"/opt/zelk/archivio/A.fdb", Base::ProgramFolder, "archivio/A.fdb"}},
        {"/var/lib/zelk/Foto", PlacedPath{"/var/lib/zelk/Foto", Base::DataFolder, "Foto"}},
        {"/opt/zelk/../../etc/shadow", std::nullopt},
        {"/opt/zelkx/Zelk.fdb", std::nullopt},
        {"/opt/zelk", std::nullopt},
        {"/opt/zelk/", std::nullopt},
        {"/etc/sudoers.d", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(placeBeneath(QString::fromUtf8(c.path), program, data), c.placed);
    }
}

TEST(InstallationPaths, SetupInisDatabaseAndPhotoFolderArePlacedOrLeftOutside)
{
    tests::TempDir dir;
    // Only A.fdb is written inside the root, so the case naming /opt/zelk/Zelk.fdb uses a database
    // file that does not exist.
    const QString root = dir.file(QStringLiteral("radice"));
    tests::writeFile(root + QStringLiteral("/opt/zelk/archivio/A.fdb"), "database");
    const QString data = dir.file(QStringLiteral("dati"));
    // The photo folder is expected as "Foto" beside the database only when that database is
    // beneath the program folder and exists, and as "Foto" in the data folder otherwise; a photo
    // folder given outside both leaves photos empty.
    const struct {
        const char *name;
        QString databaseName; // as SetupSettings gives it, within the target root
        QString photoFolder;
        std::optional<QString> database; // beneath the program folder, in this computer's terms
        QString onServer;
        std::optional<QString> photos;
        QStringList outside;
    } cases[] = {
        {"a file beneath, Foto beside it",
         QStringLiteral("/opt/zelk/archivio/A.fdb"),
         QString(),
         root + QStringLiteral("/opt/zelk/archivio/A.fdb"),
         QString(),
         root + QStringLiteral("/opt/zelk/archivio/Foto"),
         {}},
        {"a missing file beneath, Foto in the data folder",
         QStringLiteral("/opt/zelk/Zelk.fdb"),
         QString(),
         root + QStringLiteral("/opt/zelk/Zelk.fdb"),
         QString(),
         data + QStringLiteral("/Foto"),
         {}},
        {"on a server",
         QStringLiteral("server/3050:/srv/Zelk.fdb"),
         QString(),
         std::nullopt,
         QStringLiteral("server/3050:/srv/Zelk.fdb"),
         data + QStringLiteral("/Foto"),
         {}},
        {"elsewhere in the target root",
         QStringLiteral("/etc/shadow"),
         QStringLiteral("/etc/sudoers.d"),
         std::nullopt,
         QString(),
         std::nullopt,
         {root + QStringLiteral("/etc/shadow"), root + QStringLiteral("/etc/sudoers.d")}},
        {"named in this computer's terms, which are elsewhere in the target root",
         root + QStringLiteral("/opt/zelk/archivio/A.fdb"),
         QString(),
         std::nullopt,
         QString(),
         data + QStringLiteral("/Foto"),
         {root + root + QStringLiteral("/opt/zelk/archivio/A.fdb")}},
    };
    // A name like "server/3050:/srv/Zelk.fdb" is kept as given in databaseOnServer and leaves
    // database empty. The last case shows databaseName is read as within the target root: a name
    // that already carries the root gets it prefixed again and lands outside.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto paths = InstallationPaths::find(QStringLiteral("/opt/zelk/Zelk"), root, data);
        desk::common::SetupSettings settings;
        settings.databaseName = c.databaseName;
        settings.photoFolder = c.photoFolder;

        paths.takeSettings(settings);

        EXPECT_EQ(paths.database ? std::optional(paths.database->path) : std::nullopt, c.database);
        EXPECT_EQ(paths.databaseOnServer, c.onServer);
        EXPECT_EQ(paths.photoFolder ? std::optional(paths.photoFolder->path) : std::nullopt,
                  c.photos);
        QStringList outside;
        // Outside paths come in order, database before photo folder, as the "elsewhere" case
        // expects.
        for (const auto &path : paths.outside)
            outside << path.path;
        EXPECT_EQ(outside, c.outside);
    }
}

// Which object gets what: the group's rights, nothing for others, made when missing.
TEST(RightsPlan, GivesEachPathItsRightsInTheInstallationsOrder)
{
    using platform::filesecurity::FileRight;
    auto paths = InstallationPaths::find(QStringLiteral("/opt/zelk/Zelk"), QString(),
                                         QStringLiteral("/var/lib/zelk"));
    // database and photoFolder are set by hand, not through takeSettings, so the plan depends only
    // on these placed paths.
    paths.database = PlacedPath{"/opt/zelk/Zelk.fdb", Base::ProgramFolder, "Zelk.fdb"};
    paths.photoFolder = PlacedPath{"/opt/zelk/Foto", Base::ProgramFolder, "Foto"};
    // The data folder and the photo folder share all flags; the program folder differs from them
    // only in the last two.
    const setup::RightsPlanItem data{
        "/var/lib/zelk", Base::DataFolder, "", true, FileRight::FullControl, true, true};
    const setup::RightsPlanItem folder{
        "/opt/zelk", Base::ProgramFolder, "", true, FileRight::FullControl, false, false};
    const setup::RightsPlanItem database{"/opt/zelk/Zelk.fdb",
                                         Base::ProgramFolder,
                                         "Zelk.fdb",
                                         false,
                                         FileRight::FullControl,
                                         false,
                                         false};
    const setup::RightsPlanItem photos{
        "/opt/zelk/Foto", Base::ProgramFolder, "Foto", true, FileRight::FullControl, true, true};
    const setup::RightsPlanItem updater{"/opt/zelk/Update",
                                        Base::ProgramFolder,
                                        "Update",
                                        false,
                                        FileRight::FullControl,
                                        false,
                                        false};
    const setup::RightsPlanItem program{
        "/opt/zelk/Zelk", Base::ProgramFolder, "Zelk", false, FileRight::FullControl, false, false};
    // Setup.ini is the only item given FileRight::Read rather than FullControl.
    const setup::RightsPlanItem setupIni{"/opt/zelk/Setup.ini",
                                         Base::ProgramFolder,
                                         "Setup.ini",
                                         false,
                                         FileRight::Read,
                                         true,
                                         false};
    // With setupIniRead false, the Setup.ini item is dropped from the end. With programFolderKept
    // true, the program folder, updater and main program items are left out, and the rest keep
    // their order.
    const struct {
        const char *name;
        bool setupIniRead;
        bool programFolderKept;
        std::vector<setup::RightsPlanItem> plan;
    } cases[] = {
        {"everything", true, false, {data, folder, database, photos, updater, program, setupIni}},
        {"no Setup.ini read", false, false, {data, folder, database, photos, updater, program}},
        {"a program folder closed to the group, kept",
         true,
         true,
         {data, database, photos, setupIni}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Whole vectors are compared, so the order of the items counts as much as their contents.
        EXPECT_EQ(setup::planRights(paths, c.setupIniRead, c.programFolderKept), c.plan);
    }
}

} // namespace
