/*
 * Lists, in order, the paths the agency group gets rights on and how: the data folder, the program
 * folder, the database and photo folder when they lie beneath the installation, the updater, the
 * main program and Setup.ini. A kept program folder drops itself, the updater and the main
 * program. Setup.ini appears only when it was read and gets Read; every other item gets
 * FullControl.
 */
#include "setup/RightsPlan.h"

#include "desk/common/ProgramFiles.h"

namespace setup {

std::vector<RightsPlanItem> planRights(const InstallationPaths &paths, bool setupIniRead,
                                       bool programFolderKept)
{
    using platform::filesecurity::FileRight;
    // Turns a file-name constant into a name directly beneath the program folder.
    const auto beside = [](const char *name) { return QString::fromLatin1(name); };
    std::vector<RightsPlanItem> plan;
    plan.push_back(
        {paths.dataFolder, Base::DataFolder, QString(), true, FileRight::FullControl, true, true});
    if (!programFolderKept)
        plan.push_back({paths.programFolder, Base::ProgramFolder, QString(), true,
                        FileRight::FullControl, false, false});
    if (paths.database)
        plan.push_back({paths.database->path, paths.database->base, paths.database->relative, false,
                        FileRight::FullControl, false, false});
    if (paths.photoFolder)
        plan.push_back({paths.photoFolder->path, paths.photoFolder->base,
                        paths.photoFolder->relative, true, FileRight::FullControl, true, true});
    if (!programFolderKept) {
        plan.push_back({paths.updater, Base::ProgramFolder, beside(desk::common::kUpdaterFileName),
                        false, FileRight::FullControl, false, false});
        plan.push_back({paths.mainProgram, Base::ProgramFolder, paths.mainProgramName(), false,
                        FileRight::FullControl, false, false});
    }
    if (setupIniRead)
        plan.push_back({paths.setupIni, Base::ProgramFolder,
                        beside(desk::common::kSetupIniFileName), false, FileRight::Read, true,
                        false});
    return plan;
}

} // namespace setup
