/*
 * Keeps one selected file or folder's POSIX ACLs as a list of trustees, with a touched-flags
 * vector kept index-aligned beside it, and turns that list back into ACL entries. setFileName() or
 * setFileDescriptor() selects the object, and getSecurity() reads its access list (and a folder's
 * default list) through readAcl(), merging each trustee's entries with takeEntry(). addTrustee()
 * and the rights setters edit the list, and the setters mark the rights the caller set.
 * setSecurity() rebuilds both lists, widens the masks only by those marked rights, and writes
 * through writeAcl() only the lists that differ from those read.
 */
#include "platform/filesecurity/FileSecurity.h"

#include "platform/filesecurity/Accounts.h"
#include "platform/filesecurity/FileSecurityError.h"
#include "platform/filesecurity/SecurityCodes.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace platform::filesecurity {

namespace {

// Named trustees are told apart by account number; takeEntry() and addTrustee() leave each of the
// other kinds at most once in the list.
bool isNamed(TrusteeKind kind)
{
    return kind == TrusteeKind::User || kind == TrusteeKind::Group;
}

// The entries the mask limits: named users, the owning group and named groups.
bool inGroupClass(AclTag tag)
{
    return tag == AclTag::User || tag == AclTag::GroupObj || tag == AclTag::Group;
}

AclTag tagOf(TrusteeKind kind)
{
    switch (kind) {
    case TrusteeKind::Owner:
        return AclTag::UserObj;
    case TrusteeKind::OwningGroup:
        return AclTag::GroupObj;
    case TrusteeKind::User:
        return AclTag::User;
    case TrusteeKind::Group:
        return AclTag::Group;
    case TrusteeKind::Others:
        break;
    }
    return AclTag::Other;
}

// Mask falls through to Others as well, but takeEntry() drops mask entries before calling this, so
// no trustee is made from one.
TrusteeKind kindOf(AclTag tag)
{
    switch (tag) {
    case AclTag::UserObj:
        return TrusteeKind::Owner;
    case AclTag::GroupObj:
        return TrusteeKind::OwningGroup;
    case AclTag::User:
        return TrusteeKind::User;
    case AclTag::Group:
        return TrusteeKind::Group;
    case AclTag::Mask:
    case AclTag::Other:
        break;
    }
    return TrusteeKind::Others;
}

// The permissions of the list's first mask entry, or no value when the list has none.
std::optional<int> maskOf(const AclEntries &entries)
{
    for (const AclEntry &entry : entries) {
        if (entry.tag == AclTag::Mask)
            return entry.permissions;
    }
    return std::nullopt;
}

// The mask a new list needs (see the class comment). `granted` holds the permissions given
// through the rights setters to entries the mask limits.
std::optional<int> maskFor(const AclEntries &entries, std::optional<int> previous, int granted)
{
    // A mask that was read is kept and only widened. A read mask of r (4) with rw (6) granted
    // through a setter gives rw (6), so every right the caller set takes effect, while rights only
    // read stay limited as before.
    if (previous)
        return *previous | granted;
    int groupClass = 0;
    bool named = false;
    for (const AclEntry &entry : entries) {
        if (entry.tag == AclTag::User || entry.tag == AclTag::Group)
            named = true;
        if (inGroupClass(entry.tag))
            groupClass |= entry.permissions;
    }
    // With no named users or groups, no mask is added. With them, the mask is the union of all
    // group-class permissions, so none of them is cut back.
    if (!named)
        return std::nullopt;
    return groupClass;
}

} // namespace

FileSecurity::FileSecurity(QString localSystemName) : m_localSystemName(std::move(localSystemName))
{
}

void FileSecurity::fire(const SecurityEvent &handler, quint32 error, quint32 location) const
{
    // A handler never set is skipped, so both events are optional.
    if (handler)
        handler(*this, error, location);
}

// This also drops the lists read and the read-complete flag, so setSecurity() refuses to write
// until a later read succeeds.
void FileSecurity::clearList()
{
    m_trustees.clear();
    m_touched.clear();
    m_readAccess.clear();
    m_readDefault.clear();
    m_readComplete = false;
}

void FileSecurity::setFileName(const QString &path)
{
    // Reselecting the current path does nothing only when it was chosen by name; a selection made
    // by descriptor is always replaced.
    if (path == m_path && m_descriptor < 0)
        return;
    clearList();
    m_descriptor = -1;
    m_isFile = false;
    m_isFolder = false;
    struct stat info {};
    // An empty path or a failed stat leaves both type flags false; getSecurity() still runs and
    // decides the outcome.
    if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0) {
        m_isFolder = S_ISDIR(info.st_mode);
        m_isFile = !m_isFolder;
    }
    m_path = path;
    getSecurity();
}

void FileSecurity::setFileDescriptor(int descriptor)
{
    clearList();
    m_isFile = false;
    m_isFolder = false;
    m_descriptor = descriptor;
    // The ACL calls take a path, so the descriptor is reached through its /proc entry, and
    // m_descriptor >= 0 makes getSecurity() use fstat on it.
    m_path = QStringLiteral("/proc/self/fd/%1").arg(descriptor);
    struct stat info {};
    if (descriptor >= 0 && ::fstat(descriptor, &info) == 0) {
        m_isFolder = S_ISDIR(info.st_mode);
        m_isFile = !m_isFolder;
    }
    getSecurity();
}

void FileSecurity::getSecurity()
{
    if (m_path.isEmpty()) {
        fire(m_onGetSecurity, kNoCurrentPath, kLocationSelection);
        return;
    }
    // The list is emptied first, so any failure below leaves no half-read list and m_readComplete
    // false.
    clearList();

    AclEntries access;
    AclOutcome outcome = readAcl(m_path, AclType::Access, access);
    // ENOTSUP means the file system keeps no ACLs, so the selection is dropped and nothing can be
    // written to it.
    if (outcome.error == ENOTSUP) {
        m_path.clear();
        m_descriptor = -1;
        m_isFile = false;
        m_isFolder = false;
        fire(m_onGetSecurity, kNoAccessLists, kLocationSelection);
        return;
    }
    if (!outcome.ok()) {
        fire(m_onGetSecurity, static_cast<quint32>(outcome.error), outcome.location);
        return;
    }
    // An empty access list is reported rather than kept, so it can never be written back.
    if (access.empty()) {
        fire(m_onGetSecurity, kEmptyAccessList, kLocationReadCount);
        return;
    }
    // The object may have changed between the selection and now; the ACL read is what counts.
    struct stat info {};
    if ((m_descriptor >= 0 ? ::fstat(m_descriptor, &info)
                           : ::stat(QFile::encodeName(m_path).constData(), &info)) != 0) {
        fire(m_onGetSecurity, static_cast<quint32>(errno), kLocationReadAccess);
        return;
    }
    m_isFolder = S_ISDIR(info.st_mode);
    m_isFile = !m_isFolder;

    int error = 0;
    // Access entries come first: on a folder they fill directoryRights, on a file fileRights (see
    // takeEntry()).
    for (const AclEntry &entry : access) {
        if (!takeEntry(entry, false, info.st_uid, info.st_gid, error)) {
            fire(m_onGetSecurity, static_cast<quint32>(error), kLocationReadAccount);
            return;
        }
    }
    AclEntries inherited;
    if (m_isFolder) {
        // A folder with no default ACL reads back as an empty list, not as an error; a file has no
        // default list at all.
        outcome = readAcl(m_path, AclType::Default, inherited);
        if (!outcome.ok()) {
            fire(m_onGetSecurity, static_cast<quint32>(outcome.error), outcome.location);
            return;
        }
        for (const AclEntry &entry : inherited) {
            if (!takeEntry(entry, true, info.st_uid, info.st_gid, error)) {
                fire(m_onGetSecurity, static_cast<quint32>(error), kLocationReadAccount);
                return;
            }
        }
    }
    m_readAccess = std::move(access);
    m_readDefault = std::move(inherited);
    // Only from here on may setSecurity() write; every earlier return leaves the flag false from
    // clearList().
    m_readComplete = true;
    fire(m_onGetSecurity, kNoError, kNoError);
}

bool FileSecurity::takeEntry(const AclEntry &entry, bool defaultAcl, unsigned ownerId,
                             unsigned groupId, int &error)
{
    if (entry.tag == AclTag::Mask)
        return true; // kept with the list read, see maskFor()
    const TrusteeKind kind = kindOf(entry.tag);
    // Base entries carry no qualifier, so the owner and owning group take their numbers from stat,
    // and Others keeps the entry's 0.
    const unsigned id = kind == TrusteeKind::Owner         ? ownerId
                        : kind == TrusteeKind::OwningGroup ? groupId
                                                           : entry.id;
    // Matching on kind alone for owner, owning group and others, and on kind and number for named
    // trustees, puts a folder's access and default entries for one trustee on the same item.
    auto found = std::find_if(m_trustees.begin(), m_trustees.end(), [&](const auto &item) {
        return item.kind == kind && (!isNamed(kind) || item.id == id);
    });
    if (found == m_trustees.end()) {
        SecurityListItem item;
        item.kind = kind;
        item.id = id;
        item.systemName = m_localSystemName;
        if (kind != TrusteeKind::Others) {
            const bool user = kind == TrusteeKind::Owner || kind == TrusteeKind::User;
            const Account account = user ? userById(id) : groupById(id);
            if (account.error) {
                error = account.error;
                return false;
            }
            // An account the system has no name for is shown by its number, as ls does.
            item.name = account.found ? account.name : QString::number(id);
        }
        m_trustees.push_back(item);
        m_touched.emplace_back();
        found = m_trustees.end() - 1;
    }
    // rwx reads back as FullControl alone. On a folder the access entry sets directoryRights and
    // the default entry sets fileRights; on a file the access entry sets fileRights. The touched
    // flags stay false, so rights read this way never widen a mask.
    const FileRights rights = permissionsToRights(entry.permissions);
    if (defaultAcl || !m_isFolder)
        found->fileRights = rights;
    else
        found->directoryRights = rights;
    return true;
}

int FileSecurity::addTrustee(const QString &systemName, const QString &accountName,
                             TrusteeKind kind)
{
    if (!isNamed(kind))
        throw FileSecurityError(
            QStringLiteral("Si possono aggiungere solo utenti e gruppi indicati per nome."));
    // An empty systemName means this computer; the comparison ignores case.
    if (!systemName.isEmpty() && systemName.compare(m_localSystemName, Qt::CaseInsensitive) != 0)
        throw FileSecurityError(
            QStringLiteral("Gli account del computer \"%1\" non si possono consultare da "
                           "questo computer (%2).")
                .arg(systemName, m_localSystemName));
    const bool user = kind == TrusteeKind::User;
    const Account account = user ? findUser(accountName) : findGroup(accountName);
    if (account.error)
        throw FileSecurityError(
            QStringLiteral("Impossibile cercare l'account \"%1\": %2.")
                .arg(accountName, securityErrorText(static_cast<quint32>(account.error))));
    if (!account.found)
        throw FileSecurityError(
            (user ? QStringLiteral("L'utente \"%1\" non esiste su questo computer.")
                  : QStringLiteral("Il gruppo \"%1\" non esiste su questo computer."))
                .arg(accountName));
    // The name stored is the one the name service returns, and the account number is the key.
    return addTrustee(kind, account.id, account.name);
}

int FileSecurity::addTrustee(TrusteeKind kind, unsigned id, const QString &name)
{
    if (!isNamed(kind))
        throw FileSecurityError(
            QStringLiteral("Si possono aggiungere solo utenti e gruppi indicati per nome."));
    // An account already listed keeps its index, rights and name, and the name given here is
    // ignored.
    for (size_t i = 0; i < m_trustees.size(); ++i) {
        if (m_trustees[i].kind == kind && m_trustees[i].id == id)
            return static_cast<int>(i);
    }
    SecurityListItem item;
    item.name = name;
    item.systemName = m_localSystemName;
    item.kind = kind;
    item.id = id;
    // m_touched grows with m_trustees so the indexes match. The new trustee has no rights, so it
    // writes no entry until one is set.
    m_trustees.push_back(item);
    m_touched.emplace_back();
    return static_cast<int>(m_trustees.size() - 1);
}

void FileSecurity::checkIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_trustees.size()))
        throw FileSecurityError(QStringLiteral("Index [%1] is out of bounds.").arg(index));
}

void FileSecurity::setFileRights(int index, FileRights rights)
{
    checkIndex(index);
    m_trustees[static_cast<size_t>(index)].fileRights = rights;
    // Marks the right as set by the caller, so it widens the mask of a file's access list or of a
    // folder's default list.
    m_touched[static_cast<size_t>(index)].file = true;
}

void FileSecurity::setDirectoryRights(int index, FileRights rights)
{
    checkIndex(index);
    m_trustees[static_cast<size_t>(index)].directoryRights = rights;
    // On a folder this right widens the access list's mask; a file's directoryRights are never
    // written.
    m_touched[static_cast<size_t>(index)].directory = true;
}

bool FileSecurity::buildAccess(AclEntries &entries) const
{
    entries.clear();
    int granted = 0;
    for (size_t i = 0; i < m_trustees.size(); ++i) {
        const SecurityListItem &item = m_trustees[i];
        // A folder's access ACL carries directoryRights, and a file's carries fileRights.
        const std::optional<FileRights> &rights =
            m_isFolder ? item.directoryRights : item.fileRights;
        // A trustee with no rights for this list writes no entry, so it drops out of the list.
        if (!rights)
            continue;
        const std::optional<int> permissions = rightsToPermissions(*rights);
        // A delete, change-permissions or take-ownership right fails the whole build, so nothing
        // is written.
        if (!permissions)
            return false;
        const AclTag tag = tagOf(item.kind);
        entries.push_back({tag, isNamed(item.kind) ? item.id : 0u, *permissions});
        // Only rights set through a setter widen the mask; rights that came from the read keep
        // their old limit.
        const bool touched = m_isFolder ? m_touched[i].directory : m_touched[i].file;
        if (touched && inGroupClass(tag))
            granted |= *permissions;
    }
    // Example on a file that reads u::rw, a named user r, g::r, m::r, o::r: setFileRights(Read |
    // Write) for that user gives granted 6, so the mask becomes 4 | 6 = 6 and the user's rw takes
    // effect.
    if (const std::optional<int> mask = maskFor(entries, maskOf(m_readAccess), granted))
        entries.push_back({AclTag::Mask, 0u, *mask});
    // This uses the same sort as readAcl(), so the list compares equal to the one read when
    // nothing changed.
    std::sort(entries.begin(), entries.end());
    return true;
}

bool FileSecurity::defaultNeeded() const
{
    if (!m_isFolder)
        return false;
    // An existing default ACL is always rebuilt, and setSecurity() still writes it only if it
    // changed.
    if (!m_readDefault.empty())
        return true;
    // With no default ACL read, a folder's fileRights come only from setFileRights(), so a first
    // default ACL is made only when the caller set one.
    return std::any_of(m_trustees.begin(), m_trustees.end(),
                       [](const auto &item) { return item.fileRights.has_value(); });
}

bool FileSecurity::buildDefault(AclEntries &entries) const
{
    entries.clear();
    int granted = 0;
    for (size_t i = 0; i < m_trustees.size(); ++i) {
        const SecurityListItem &item = m_trustees[i];
        std::optional<FileRights> rights = item.fileRights;
        // A folder's first default ACL starts from its own base entries, as setfacl does:
        // the owner, the owning group and the others get inside what they have on the folder.
        if (!rights && !isNamed(item.kind) && m_readDefault.empty())
            rights = item.directoryRights;
        if (!rights)
            continue;
        const std::optional<int> permissions = rightsToPermissions(*rights);
        if (!permissions)
            return false;
        const AclTag tag = tagOf(item.kind);
        entries.push_back({tag, isNamed(item.kind) ? item.id : 0u, *permissions});
        // Here the file flag counts, since fileRights feed the default list; rights copied from
        // directoryRights above never widen the mask.
        if (m_touched[i].file && inGroupClass(tag))
            granted |= *permissions;
    }
    // Example: on a folder with no default ACL, setFileRights(Read) on a named user, with the
    // owning group at r-x on the folder, gives no mask read and one named entry, so the mask is 4
    // | 5 = 5.
    if (const std::optional<int> mask = maskFor(entries, maskOf(m_readDefault), granted))
        entries.push_back({AclTag::Mask, 0u, *mask});
    std::sort(entries.begin(), entries.end());
    return true;
}

void FileSecurity::setSecurity()
{
    if (m_path.isEmpty()) {
        fire(m_onSetSecurity, kNoCurrentPath, kLocationSelection);
        return;
    }
    // Without a complete read, the kept lists would not match the object, so nothing is written.
    if (!m_readComplete) {
        fire(m_onSetSecurity, kRightsNotRead, kLocationWriteObject);
        return;
    }
    if (m_trustees.empty()) {
        fire(m_onSetSecurity, kEmptyAccessList, kLocationStartList);
        return;
    }
    AclEntries access;
    AclEntries inherited;
    // This is decided before building, so a file never gets a default list.
    const bool withDefault = defaultNeeded();
    if (!buildAccess(access) || (withDefault && !buildDefault(inherited))) {
        fire(m_onSetSecurity, kRightsNotExpressible, kLocationAddEntry);
        return;
    }
    // An unchanged list is not written. Both lists are sorted the same way, so this test does not
    // depend on entry order.
    if (access != m_readAccess) {
        const AclOutcome outcome = writeAcl(m_path, AclType::Access, access);
        if (!outcome.ok()) {
            fire(m_onSetSecurity, static_cast<quint32>(outcome.error), outcome.location);
            return;
        }
        // Recorded at once: if the default write then fails, a retry rewrites only the default
        // list, starting from the widened access mask.
        m_readAccess = access;
    }
    if (withDefault && inherited != m_readDefault) {
        const AclOutcome outcome = writeAcl(m_path, AclType::Default, inherited);
        if (!outcome.ok()) {
            fire(m_onSetSecurity, static_cast<quint32>(outcome.error), outcome.location);
            return;
        }
        m_readDefault = inherited;
    }
    // Cleared only after both writes succeed, so a failed write keeps its widening for a retry,
    // and later calls widen only by rights set afterwards.
    std::fill(m_touched.begin(), m_touched.end(), Touched{});
    fire(m_onSetSecurity, kNoError, kNoError);
}

} // namespace platform::filesecurity
