#pragma once

#include "platform/filesecurity/FileRights.h"
#include "platform/filesecurity/PosixAcl.h"
#include "platform/filesecurity/SecurityListItem.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace platform::filesecurity {

// Edits the POSIX ACLs of one file or folder: reads them into a list of trustees, lets the
// caller add a trustee and set its rights, and writes the whole list back, so that the
// entries already there are kept.
//
// Calling order: setFileName(), then any number of addTrustee() and rights settings, then
// setSecurity(); setFileName() with another path starts over from that object's own list.
//
// On a folder the access ACL holds the trustees' directoryRights and the default ACL, which
// what is created inside inherits, their fileRights (see SecurityListItem). The ACL mask
// limits every named entry and the owning group together: setSecurity() keeps the mask read,
// widened by the rights set through setFileRights()/setDirectoryRights(), so those rights take
// effect; an object that had no mask gets the union of its group entries, as setfacl does.
//
// Outcomes come through the two events as (error, location), see SecurityCodes.h; (0, 0) is
// success. Exceptions (FileSecurityError) come only from addTrustee() and the index check of
// the rights setters. Nothing is written after a read that failed, and a write that would
// change nothing leaves the object untouched. Single-threaded; one object at a time.
class FileSecurity {
public:
    using SecurityEvent =
        std::function<void(const FileSecurity &sender, quint32 error, quint32 location)>;

    // localSystemName: this computer's name (upper-cased host name), the only computer whose
    // accounts can be looked up here.
    explicit FileSecurity(QString localSystemName);

    void setOnGetSecurity(SecurityEvent handler) { m_onGetSecurity = std::move(handler); }
    void setOnSetSecurity(SecurityEvent handler) { m_onSetSecurity = std::move(handler); }

    // Selects the object. The same path as the current one does nothing; another path reads
    // its ACLs (getSecurity()). On a file system without ACLs the trustee list is emptied, the
    // current path cleared and the read reports kNoAccessLists.
    void setFileName(const QString &path);
    // Selects the object an open descriptor holds (an O_PATH one will do), always anew: its type
    // comes from fstat and its ACLs are read and written through "/proc/self/fd/N", so they
    // are the held object's whatever its name now leads to. fileName() is that path. The
    // descriptor stays the caller's and must stay open until the next selection. This is the
    // form for objects in folders that others may write.
    void setFileDescriptor(int descriptor);
    // The current path: empty when none is selected.
    const QString &fileName() const { return m_path; }
    bool isFile() const { return m_isFile; }
    bool isFolder() const { return m_isFolder; }

    // Reads the current object's ACLs into the trustee list; reports through the
    // get-security event.
    void getSecurity();

    // Looks the account up among this computer's users (kind User) or groups (kind Group) and
    // returns the index of its trustee: the one already listed for it, else a new one with no
    // rights appended at the end. Throws FileSecurityError when systemName (when not empty)
    // names another computer, when there is no such account or the lookup fails.
    int addTrustee(const QString &systemName, const QString &accountName, TrusteeKind kind);
    // The same for an account already found (kind User or Group, its number and name), for
    // accounts that this computer's name service does not hold (those of another root).
    int addTrustee(TrusteeKind kind, unsigned id, const QString &name);

    // Set the rights of the trustee at `index`. Throw FileSecurityError with the text
    // "Index [index] is out of bounds." for an index outside the list.
    void setFileRights(int index, FileRights rights);
    void setDirectoryRights(int index, FileRights rights);

    // Writes the trustee list as the object's ACLs; reports through the set-security event.
    void setSecurity();

    const std::vector<SecurityListItem> &trustees() const { return m_trustees; }

private:
    struct Touched {
        bool file = false;
        bool directory = false;
    };

    void fire(const SecurityEvent &handler, quint32 error, quint32 location) const;
    void clearList();
    // Adds what one ACL entry says to the trustee list; false (with the error) when its
    // account cannot be looked up.
    bool takeEntry(const AclEntry &entry, bool defaultAcl, unsigned ownerId, unsigned groupId,
                   int &error);
    void checkIndex(int index) const;
    // The entries setSecurity() writes: false when a trustee's rights cannot be expressed.
    bool buildAccess(AclEntries &entries) const;
    bool buildDefault(AclEntries &entries) const;
    bool defaultNeeded() const;

    QString m_localSystemName;
    QString m_path;
    int m_descriptor = -1; // the object's descriptor when selected by one, else -1
    bool m_isFile = false;
    bool m_isFolder = false;
    bool m_readComplete = false;
    std::vector<SecurityListItem> m_trustees;
    std::vector<Touched> m_touched;
    // What was read (and, after a write, what was written), to keep the masks and to leave
    // the object alone when nothing changes.
    AclEntries m_readAccess;
    AclEntries m_readDefault;
    SecurityEvent m_onGetSecurity;
    SecurityEvent m_onSetSecurity;
};

} // namespace platform::filesecurity
