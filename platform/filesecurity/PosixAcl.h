#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <vector>

namespace platform::filesecurity {

// One entry of a POSIX ACL. The tags are in the order the kernel keeps them, so a sorted list
// is in the object's own order.
enum class AclTag : unsigned char { UserObj, User, GroupObj, Group, Mask, Other };

struct AclEntry {
    AclTag tag = AclTag::Other;
    unsigned id = 0; // the user or group number of User and Group entries, else 0
    int permissions = 0;
    auto operator<=>(const AclEntry &) const = default;
};
using AclEntries = std::vector<AclEntry>;

enum class AclType { Access, Default };

// The outcome of one ACL call: errno and the location code (see SecurityCodes.h), 0 and 0 on
// success.
struct AclOutcome {
    int error = 0;
    quint32 location = 0;
    bool ok() const { return error == 0; }
};

// Reads the object's access or default ACL (following symbolic links), sorted. A folder
// without a default ACL gives an empty list. A file system without ACLs fails with ENOTSUP.
AclOutcome readAcl(const QString &path, AclType type, AclEntries &entries);

// Writes `entries` as the object's access or default ACL. The list must be a valid ACL (the
// three base entries, and a mask when it has named entries); the call refuses any other.
AclOutcome writeAcl(const QString &path, AclType type, const AclEntries &entries);

} // namespace platform::filesecurity
