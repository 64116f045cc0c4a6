#pragma once

#include <QString>
#include <QtGlobal>

namespace platform::filesecurity {

// The codes FileSecurity's events report as (error, location); (0, 0) is success.
//
// error: 0, a system error number (errno), or one of the component's own codes below.
inline constexpr quint32 kNoError = 0;
// Reading or writing without a selected object (the number callers have always seen for it).
inline constexpr quint32 kNoCurrentPath = 2;
// The object's file system keeps no access lists.
inline constexpr quint32 kNoAccessLists = 0xFFFFFFFE;
// The object's access list has no entries, or there is no trustee to write.
inline constexpr quint32 kEmptyAccessList = 0xFFFFFFFF;
// Writing refused because the object's rights were not read completely: writing the partial
// list back would drop the entries not read.
inline constexpr quint32 kRightsNotRead = 0xFFFFFFFD;
// Writing refused because a trustee holds a right an ACL entry cannot grant (see
// rightsToPermissions).
inline constexpr quint32 kRightsNotExpressible = 0xFFFFFFFC;

// location: the step that reported the error.
inline constexpr quint32 kLocationSelection = 0;    // selecting the object
inline constexpr quint32 kLocationReadAccess = 1;   // reading its access ACL
inline constexpr quint32 kLocationReadDefault = 2;  // reading a folder's default ACL
inline constexpr quint32 kLocationReadCount = 3;    // the access ACL has no entries
inline constexpr quint32 kLocationReadEntry = 4;    // an entry cannot be read
inline constexpr quint32 kLocationReadAccount = 5;  // an entry's account cannot be looked up
inline constexpr quint32 kLocationStartList = 6;    // a new ACL cannot be started
inline constexpr quint32 kLocationAddEntry = 8;     // an entry cannot be added
inline constexpr quint32 kLocationCheckList = 11;   // the new ACL is not a valid one
inline constexpr quint32 kLocationWriteObject = 12; // the ACL cannot be written to the object

// An Italian description of an error code, for messages ("il percorso non esiste", ...).
QString securityErrorText(quint32 error);

} // namespace platform::filesecurity
