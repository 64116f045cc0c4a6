/*
 * Translates stored media paths that begin with a legacy prefix into the configured photo folder,
 * and tests whether paths lie below that folder. At construction both folders are stripped of
 * trailing separators and the prefix is turned to forward slashes. Comparisons ignore letter case.
 */
#include "desk/media/MediaPaths.h"

#include "desk/common/FormStorage.h"
#include "desk/common/MainWindowServices.h"
#include "desk/media/ListingMediaFolder.h"

#include <QSettings>

namespace desk::media {

namespace {

QString withoutFinalSeparators(QString path)
{
    // Stops at one character so that a root "/" survives, e.g. "/foto//" becomes "/foto" but "/"
    // stays.
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// True when `path` is `folder` or lies below it, letter case aside; `rest` gets what follows
// the separator.
bool startsWithFolder(const QString &path, const QString &folder, QString *rest = nullptr)
{
    if (folder.isEmpty() || !path.startsWith(folder, Qt::CaseInsensitive))
        return false;
    if (path.size() == folder.size()) {
        if (rest)
            rest->clear();
        return true;
    }
    const QChar next = path.at(folder.size());
    // After the stripping above, only a one-character root still ends in '/', so any longer path
    // is below it.
    if (folder.endsWith(QLatin1Char('/'))) {
        if (rest)
            *rest = path.mid(folder.size());
        return true;
    }
    // A prefix of "/foto" must not match "/fotoarchivio": the next character has to be a
    // separator.
    if (next != QLatin1Char('/'))
        return false;
    if (rest)
        *rest = path.mid(folder.size() + 1);
    return true;
}

} // namespace

MediaPaths::MediaPaths(const QString &photoFolder, const QString &legacyPrefix)
    : m_photoFolder(withoutFinalSeparators(photoFolder)),
      m_legacyPrefix(withoutFinalSeparators(
          QString(legacyPrefix).replace(QLatin1Char('\\'), QLatin1Char('/'))))
{
}

MediaPaths MediaPaths::current()
{
    const auto settings = common::FormStorage::openSettings();
    return MediaPaths(common::mainWindowServices().photoFolder(),
                      settings->value(QLatin1String(kLegacyPrefixKey)).toString());
}

QString MediaPaths::listingFolder(qint64 listingId) const
{
    return listingMediaFolder(m_photoFolder, listingId);
}

QString MediaPaths::resolve(const QString &storedPath) const
{
    // When either folder is unset, no translation is made.
    if (m_legacyPrefix.isEmpty() || m_photoFolder.isEmpty())
        return storedPath;
    // Example: with the prefix "C:/Foto" and the photo folder "/srv/foto", the path
    // "C:\Foto\12\casa.jpg" becomes "/srv/foto/12/casa.jpg".
    const QString spelled = QString(storedPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString rest;
    if (!startsWithFolder(spelled, m_legacyPrefix, &rest))
        return storedPath;
    if (rest.isEmpty())
        return m_photoFolder;
    if (m_photoFolder.endsWith(QLatin1Char('/')))
        return m_photoFolder + rest;
    return m_photoFolder + QLatin1Char('/') + rest;
}

bool MediaPaths::isUnderPhotoFolder(const QString &path) const
{
    return startsWithFolder(path, m_photoFolder);
}

bool MediaPaths::keepsOriginalPath(const QString &storedPath) const
{
    // True for a non-empty path that, once translated, lies outside the photo folder.
    return !storedPath.isEmpty() && !isUnderPhotoFolder(resolve(storedPath));
}

} // namespace desk::media
