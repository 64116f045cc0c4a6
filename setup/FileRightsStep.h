#pragma once

#include "platform/filesecurity/FileRights.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace setup {

// A path whose rights could not be set, with the reason in Italian.
struct RightsFailure {
    QString path;
    QString reason;
};

// Gives the agency group its rights on each path (full control unless told otherwise): on a
// folder for the folder itself and for what is created inside it (its default ACL), on a file
// for the file. The entries already there are kept; a path that already has them is left
// untouched.
class FileRightsStep {
public:
    // computerName: this computer's name as getSystemPath(6) gives it; group: the agency
    // group's name.
    FileRightsStep(QString computerName, QString group);

    // Does every path, in order, and returns those that failed. Throws
    // platform::filesecurity::FileSecurityError when the group cannot be looked up, since no
    // path could get its rights then.
    std::vector<RightsFailure> apply(const QStringList &paths,
                                     platform::filesecurity::FileRights rights =
                                         platform::filesecurity::FileRight::FullControl) const;

private:
    QString m_computerName;
    QString m_group;
};

} // namespace setup
