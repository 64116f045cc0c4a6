#pragma once

#include "platform/filesecurity/Accounts.h"
#include "platform/filesecurity/FileRights.h"

#include <QString>

#include <vector>

namespace setup {

// A path whose rights could not be set, with the reason in Italian.
struct RightsFailure {
    QString path;
    QString reason;
};

// An object to give rights on, held open by the caller (platform::files::HeldObject).
struct RightsTarget {
    QString path;        // for messages
    int descriptor = -1; // the held object's descriptor
    platform::filesecurity::FileRights groupRights;
    bool othersNothing = false; // others get nothing (on a folder also for what it will hold)
};

// Gives the agency group its rights on each object: on a folder for the folder itself and for
// what is created inside it (its default ACL), on a file for the file. The entries already there
// are kept, but for the others' entry when othersNothing asks; an object that already has them
// is left untouched. Every object is reached through its descriptor, never by its name.
class FileRightsStep {
public:
    // computerName: this computer's name as getSystemPath(6) gives it; group: the agency group,
    // found in the accounts of the system being installed.
    FileRightsStep(QString computerName, platform::filesecurity::Account group);

    // Does every target, in order, and returns those that failed.
    std::vector<RightsFailure> apply(const std::vector<RightsTarget> &targets) const;

    // True when the held object's own access list has an entry for the group; false also when
    // it cannot be read.
    bool groupHasEntry(int descriptor) const;

private:
    QString m_computerName;
    platform::filesecurity::Account m_group;
};

} // namespace setup
