#pragma once

#include "platform/filesecurity/FileRights.h"
#include "setup/InstallationPaths.h"

#include <QString>

#include <vector>

namespace setup {

// One object that gets the agency group's rights, and which.
struct RightsPlanItem {
    QString path; // for messages
    Base base = Base::ProgramFolder;
    QString relative; // the names beneath the base; empty for the base folder itself
    bool folder = false;
    platform::filesecurity::FileRights groupRights;
    // Others get nothing on it and, for a folder, on what is created inside (its default
    // ACL): the agency's files are no other local user's business, whatever the umask.
    bool othersNothing = false;
    // Made when missing, with the folders missing beneath its base.
    bool make = false;
    bool operator==(const RightsPlanItem &) const = default;
};

// What the set-up gives the agency group, in this order: full control on the data folder, the
// program folder, the database (a file beneath the installation's folders), the photo folder,
// the updater and the main program (on a folder also for what is created inside); read access
// to Setup.ini. Others get nothing on the data folder, the photo folder and Setup.ini; the
// data folder and the photo folder are made when missing.
//
// setupIniRead: Setup.ini is there and was read (a file of someone else's is not touched).
// programFolderKept: the program folder, the updater and the main program are left as they
// are (the administrator closed the program folder to the group, and this is an upgrade).
std::vector<RightsPlanItem> planRights(const InstallationPaths &paths, bool setupIniRead,
                                       bool programFolderKept);

} // namespace setup
