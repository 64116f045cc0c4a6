#include "desk/media/ListingMediaFolder.h"

#include "platform/files/FolderCopy.h"

#include <QDir>

namespace desk::media {

namespace {

// A listing's folder is made rwx for all, narrowed by the umask, or where the photo folder has
// a default ACL by that ACL alone: so the ACL's rwx for the agency's group holds on it too.
constexpr int kFolderMode = 0777;

} // namespace

QString listingMediaFolder(const QString &photoFolder, qint64 listingId)
{
    QString folder = photoFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("%1/").arg(listingId, 8, 10, QLatin1Char('0'));
}

platform::files::HeldObject ListingMediaFolder::openPhotoFolder(const QString &photoFolder)
{
    if (photoFolder.isEmpty())
        return {};
    QDir().mkpath(photoFolder); // when it cannot be made, opening it says why
    return platform::files::HeldObject::openFolderFollowingLinks(photoFolder);
}

ListingMediaFolder ListingMediaFolder::open(const platform::files::HeldObject &photoFolder,
                                            qint64 listingId)
{
    ListingMediaFolder out;
    if (!photoFolder.isOpen()) {
        // Not opened at all when no photo folder is set.
        out.m_error = photoFolder.failure().isEmpty()
                          ? QStringLiteral("la cartella delle foto non è impostata")
                          : photoFolder.failure();
        return out;
    }
    out.m_folder = photoFolder.subfolder(
        QStringLiteral("%1").arg(listingId, 8, 10, QLatin1Char('0')), kFolderMode);
    out.m_error = out.m_folder.failure();
    return out;
}

bool ListingMediaFolder::isMediaName(const QString &name)
{
    return platform::files::HeldObject::isSingleName(name) && !name.startsWith(QLatin1Char('.'));
}

bool ListingMediaFolder::storeCopy(const QString &source, const QString &name, QString *error) const
{
    if (!isMediaName(name)) {
        *error = QStringLiteral("«%1» non è un nome ammesso per un file della cartella "
                                "dell'annuncio")
                     .arg(name);
        return false;
    }
    if (!isOpen()) {
        *error = m_error;
        return false;
    }
    using Outcome = platform::files::FolderCopy::Outcome;
    const platform::files::FolderCopy copy = platform::files::copyIntoFolder(
        m_folder, name, source, platform::files::Replacement::Replace);
    switch (copy.outcome) {
    case Outcome::Copied:
        return true;
    case Outcome::SourceNotOpened:
    case Outcome::SourceNotRead:
        *error = QStringLiteral("il file «%1» non si legge: %2").arg(source, copy.reason);
        return false;
    case Outcome::NameTaken:
    case Outcome::Failed:
        break;
    }
    *error = copy.reason;
    return false;
}

} // namespace desk::media
