/*
 * Converts between libacl's acl_t lists and sorted AclEntries vectors, and moves them to and from
 * a path. readAcl() fetches the list with acl_get_file, walks it and translates each entry's tag,
 * qualifier and rwx bits. writeAcl() builds a fresh list entry by entry, has acl_valid check it
 * and applies it with acl_set_file. Each returns an AclOutcome holding an errno and a
 * SecurityCodes location, empty on success.
 */
#include "platform/filesecurity/PosixAcl.h"

#include "platform/filesecurity/SecurityCodes.h"

#include <QFile>

#include <acl/libacl.h>
#include <sys/acl.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace platform::filesecurity {

namespace {

// The deleter lets AclHandle release the fetched list with acl_free on every return from
// readAcl().
struct AclFree {
    void operator()(void *object) const { acl_free(object); }
};
using AclHandle = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

acl_type_t systemType(AclType type)
{
    return type == AclType::Access ? ACL_TYPE_ACCESS : ACL_TYPE_DEFAULT;
}

bool fromSystemTag(acl_tag_t tag, AclTag &result)
{
    switch (tag) {
    case ACL_USER_OBJ:
        result = AclTag::UserObj;
        return true;
    case ACL_USER:
        result = AclTag::User;
        return true;
    case ACL_GROUP_OBJ:
        result = AclTag::GroupObj;
        return true;
    case ACL_GROUP:
        result = AclTag::Group;
        return true;
    case ACL_MASK:
        result = AclTag::Mask;
        return true;
    case ACL_OTHER:
        result = AclTag::Other;
        return true;
    default:
        return false;
    }
}

acl_tag_t systemTag(AclTag tag)
{
    switch (tag) {
    case AclTag::UserObj:
        return ACL_USER_OBJ;
    case AclTag::User:
        return ACL_USER;
    case AclTag::GroupObj:
        return ACL_GROUP_OBJ;
    case AclTag::Group:
        return ACL_GROUP;
    case AclTag::Mask:
        return ACL_MASK;
    case AclTag::Other:
        break;
    }
    return ACL_OTHER;
}

bool readEntry(acl_entry_t entry, AclEntry &result)
{
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    acl_permset_t permset = nullptr;
    if (acl_get_tag_type(entry, &tag) != 0 || acl_get_permset(entry, &permset) != 0)
        return false;
    // A tag outside the six known ones fails with EINVAL, because the tag call itself succeeded
    // and left no error.
    if (!fromSystemTag(tag, result.tag)) {
        errno = EINVAL;
        return false;
    }
    // Base, mask and other entries get id 0, which takeEntry() replaces for the owner and owning
    // group.
    result.id = 0;
    if (tag == ACL_USER || tag == ACL_GROUP) {
        void *qualifier = acl_get_qualifier(entry);
        if (!qualifier)
            return false;
        // uid_t and gid_t are both unsigned 32-bit numbers on Linux.
        result.id = *static_cast<const uid_t *>(qualifier);
        // acl_get_qualifier hands out a copy that the caller must free.
        acl_free(qualifier);
    }
    result.permissions = 0;
    // These are the same 4/2/1 values as kPermissionRead, kPermissionWrite and kPermissionExecute;
    // only a result of 1 adds a bit.
    if (acl_get_perm(permset, ACL_READ) == 1)
        result.permissions |= 4;
    if (acl_get_perm(permset, ACL_WRITE) == 1)
        result.permissions |= 2;
    if (acl_get_perm(permset, ACL_EXECUTE) == 1)
        result.permissions |= 1;
    return true;
}

// Takes acl_t* because acl_create_entry may reallocate the list and store the new one through it.
bool addEntry(acl_t *acl, const AclEntry &wanted)
{
    acl_entry_t entry = nullptr;
    acl_permset_t permset = nullptr;
    if (acl_create_entry(acl, &entry) != 0 || acl_set_tag_type(entry, systemTag(wanted.tag)) != 0)
        return false;
    if (wanted.tag == AclTag::User || wanted.tag == AclTag::Group) {
        // Copied into a uid_t, the width readEntry() reads back for both users and groups.
        const uid_t id = wanted.id;
        if (acl_set_qualifier(entry, &id) != 0)
            return false;
    }
    // A new entry's permset is cleared first, so only the wanted bits end up set.
    if (acl_get_permset(entry, &permset) != 0 || acl_clear_perms(permset) != 0)
        return false;
    if ((wanted.permissions & 4) && acl_add_perm(permset, ACL_READ) != 0)
        return false;
    if ((wanted.permissions & 2) && acl_add_perm(permset, ACL_WRITE) != 0)
        return false;
    if ((wanted.permissions & 1) && acl_add_perm(permset, ACL_EXECUTE) != 0)
        return false;
    return acl_set_permset(entry, permset) == 0;
}

} // namespace

AclOutcome readAcl(const QString &path, AclType type, AclEntries &entries)
{
    entries.clear();
    const quint32 readLocation =
        type == AclType::Access ? kLocationReadAccess : kLocationReadDefault;
    // A failed fetch reports errno at the read location for the type asked for.
    const AclHandle acl(acl_get_file(QFile::encodeName(path).constData(), systemType(type)));
    if (!acl)
        return {errno, readLocation};
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY;; which = ACL_NEXT_ENTRY) {
        // errno is reset so that a failure which sets none is reported as EINVAL, not as a stale
        // value; acl_get_entry returns 1 for an entry, 0 past the last and -1 on error.
        errno = 0;
        const int got = acl_get_entry(acl.get(), which, &entry);
        if (got == 0)
            break;
        AclEntry read;
        if (got < 0 || !readEntry(entry, read))
            return {errno ? errno : EINVAL, kLocationReadEntry};
        entries.push_back(read);
    }
    // Sorted so the list compares equal to one FileSecurity builds, whatever order libacl returns.
    std::sort(entries.begin(), entries.end());
    return {};
}

AclOutcome writeAcl(const QString &path, AclType type, const AclEntries &entries)
{
    acl_t acl = acl_init(static_cast<int>(entries.size()));
    if (!acl)
        return {errno, kLocationStartList};
    // acl_create_entry may move the list while it grows, so the guard frees whatever `acl`
    // holds at the end.
    const struct Guard {
        acl_t &acl;
        ~Guard() { acl_free(acl); }
    } guard{acl};
    for (const AclEntry &entry : entries) {
        errno = 0;
        if (!addEntry(&acl, entry))
            return {errno ? errno : EINVAL, kLocationAddEntry};
    }
    errno = 0;
    // acl_valid rejects a list POSIX does not allow, such as one missing base entries or with
    // named entries but no mask, before the object is touched.
    if (acl_valid(acl) != 0)
        return {errno ? errno : EINVAL, kLocationCheckList};
    // Only this call changes the object, so every earlier failure leaves it as it was.
    if (acl_set_file(QFile::encodeName(path).constData(), systemType(type), acl) != 0)
        return {errno, kLocationWriteObject};
    return {};
}

} // namespace platform::filesecurity
