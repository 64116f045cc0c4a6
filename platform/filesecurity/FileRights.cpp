/*
 * Maps the one-byte rights form to POSIX rwx bits and back. Full control alone becomes rwx,
 * delete, change-permissions and take-ownership cannot be expressed, and read, write and execute
 * map bit for bit.
 */
#include "platform/filesecurity/FileRights.h"

namespace platform::filesecurity {

std::optional<int> rightsToPermissions(FileRights rights)
{
    if (rights == FileRight::FullControl)
        return kAllPermissions;
    // This test runs before the r/w/x bits, so FullControl | Delete also gives no value: only
    // FullControl alone passed the test above.
    if (rights &
        (FileRights(FileRight::Delete) | FileRight::ChangePermissions | FileRight::TakeOwnership))
        return std::nullopt;
    int permissions = 0;
    if (rights & FileRight::Read)
        permissions |= kPermissionRead;
    if (rights & FileRight::Write)
        permissions |= kPermissionWrite;
    if (rights & FileRight::Execute)
        permissions |= kPermissionExecute;
    return permissions;
}

FileRights permissionsToRights(int permissions)
{
    if ((permissions & kAllPermissions) == kAllPermissions)
        return FileRight::FullControl;
    FileRights rights;
    if (permissions & kPermissionRead)
        rights |= FileRight::Read;
    if (permissions & kPermissionWrite)
        rights |= FileRight::Write;
    if (permissions & kPermissionExecute)
        rights |= FileRight::Execute;
    return rights;
}

} // namespace platform::filesecurity
