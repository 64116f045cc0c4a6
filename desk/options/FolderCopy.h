#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace desk::options {

// Copies a folder tree, entry by entry, and tells what it could not copy. Files keep their
// permissions and modification times, folders their permissions narrowed to rwxr-x---; symbolic
// links are copied as links (never followed, so a link to a folder above cannot make the copy
// endless); sockets and other special files are reported, not copied. Files named in `excluded`
// (canonical paths) are passed over. A file or folder inside the tree that the system does not
// let this user read (another user's, or root's alone) is no failure: it is not this user's to
// save, and is only listed in unreadable().
class FolderCopy {
public:
    // Called after each entry, copied or not.
    using Stepped = std::function<void()>;

    explicit FolderCopy(Stepped stepped = {}, QSet<QString> excluded = {})
        : m_stepped(std::move(stepped)), m_excluded(std::move(excluded))
    {
    }

    // The number of entries copyTree() would visit (for a progress bar).
    static int countEntries(const QString &source);

    // Copies the contents of `source` into the existing folder `target`. False when anything
    // was not copied but the entries of unreadable(); failures() then says what and why.
    bool copyTree(const QString &source, const QString &target);
    const QStringList &failures() const { return m_failures; }
    // The entries passed over because this user may not read them (native paths).
    const QStringList &unreadable() const { return m_unreadable; }

    // Gives `copy` the permission bits of the folder `original`, narrowed to rwxr-x---.
    static void keepFolderMode(const QString &original, const QString &copy);

    // Puts the complete copy `staging` in place of `target` (both in the same folder): an
    // older `target` is moved aside first and deleted only once `staging` has its place; when
    // that fails, the older one is moved back. False with *error set when `target` could not
    // be replaced. *leftOver names an older copy that could not be deleted afterwards.
    static bool replaceFolder(const QString &staging, const QString &target, QString *error,
                              QString *leftOver);

private:
    void fail(const QString &path, const QString &reason);
    void step();

    Stepped m_stepped;
    QSet<QString> m_excluded;
    QStringList m_failures;
    QStringList m_unreadable;
};

} // namespace desk::options
