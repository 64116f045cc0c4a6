#pragma once

#include <QFlags>

#include <optional>

namespace platform::filesecurity {

// The rights a trustee is given on a file or folder, in the one-byte form the set-up program
// and its callers have always used (the bit values are part of that form).
enum class FileRight : unsigned char {
    Read = 1,
    Write = 2,
    Execute = 4,
    Delete = 8,
    ChangePermissions = 16,
    TakeOwnership = 32,
    FullControl = 64,
};
Q_DECLARE_FLAGS(FileRights, FileRight)
Q_DECLARE_OPERATORS_FOR_FLAGS(FileRights)

// POSIX permission bits of one ACL entry, with the values of the mode bits: 4 read, 2 write,
// 1 execute (search, on a folder).
inline constexpr int kPermissionRead = 4;
inline constexpr int kPermissionWrite = 2;
inline constexpr int kPermissionExecute = 1;
inline constexpr int kAllPermissions = 7;

// The permissions an ACL entry needs for `rights`:
//   full control alone                    -> rwx
//   otherwise read, write, execute        -> r, w, x of the flags present (full control then
//                                            adds nothing, as it always has)
//   delete, change permissions or take ownership without full control alone -> no value:
//   POSIX keeps those for the folder above (delete) and the owner (the other two), so an entry
//   cannot grant them, and writing the rest alone would quietly give less than was asked.
// The empty set gives 0, an entry that grants nothing.
std::optional<int> rightsToPermissions(FileRights rights);

// The rights an ACL entry's permissions stand for: rwx is full control alone, anything else
// the read, write and execute flags of its bits. rightsToPermissions() gives the permissions
// back unchanged for every value 0 to 7.
FileRights permissionsToRights(int permissions);

} // namespace platform::filesecurity
