#pragma once

#include "platform/filesecurity/FileRights.h"

#include <QString>

#include <optional>

namespace platform::filesecurity {

// Who an ACL entry is for. The owner, the owning group and the others always have an entry on
// a POSIX object; named users and groups are the trustees a caller adds.
enum class TrusteeKind : unsigned char {
    Owner = 1,   // the object's owner (user::)
    OwningGroup, // the object's group (group::)
    User,        // a named user (user:name:)
    Group,       // a named group (group:name:)
    Others,      // everyone else (other::)
};

// One trustee of the object's access list.
//
// On a file, fileRights is the file's entry and directoryRights has no effect. On a folder,
// directoryRights is the folder's own entry (its access ACL) and fileRights the entry that
// what is created inside inherits (its default ACL; on POSIX sub-folders inherit it as well).
// An empty optional means no entry: that ACL has none for this trustee.
struct SecurityListItem {
    // The account's name, or its number when the system has no name for it; empty for Others.
    QString name;
    // The computer whose accounts the name belongs to: the local one, upper-cased.
    QString systemName;
    TrusteeKind kind = TrusteeKind::Others;
    // The user or group number of a named trustee; for Owner and OwningGroup the object's.
    unsigned id = 0;
    std::optional<FileRights> fileRights;
    std::optional<FileRights> directoryRights;
};

} // namespace platform::filesecurity
