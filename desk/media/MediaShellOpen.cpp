/*
 * Decides whether a stored path or link may go to the desktop's handler, then hands it over. A
 * file must pass each filter in turn: it is a regular file, no one may execute it, it has no
 * .desktop suffix, and its MIME type, judged both by name and by content on the canonical path,
 * inherits none of the runnable types. A link must parse strictly as http or https and have a
 * host. openFileOrLink picks the branch by the text's prefix alone.
 */
#include "desk/media/MediaShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QUrl>

namespace desk::media {

namespace {

// Types whose "open" runs code rather than showing a document.
const char *const kRunnableTypes[] = {
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-pie-executable",
    "application/x-shellscript",
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/vnd.microsoft.portable-executable",
    "application/x-msi",
    "application/x-java-archive",
    "application/x-perl",
    "application/x-python",
    "text/x-python",
    "application/x-ruby",
    "application/javascript",
    "application/x-php",
    "application/x-bat",
    "application/x-executable-script",
};

bool isRunnable(const QMimeType &type)
{
    for (const char *name : kRunnableTypes) {
        // inherits matches the named type itself and any type declared as its subtype, so one
        // entry also covers the types derived from it.
        if (type.inherits(QLatin1String(name)))
            return true;
    }
    return false;
}

} // namespace

bool MediaShellOpen::isWebLink(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool MediaShellOpen::mayOpenFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    const QFileDevice::Permissions run =
        QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Any execute bit, for owner, group or others, refuses the file whatever its content.
    if (info.permissions() & run)
        return false;
    if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return false;
    const QMimeDatabase types;
    // canonicalFilePath follows symbolic links, so the type is judged on the target. Both checks
    // must pass: a script saved under a ".jpg" name passes the check by name but not the check by
    // content.
    const QString canonical = info.canonicalFilePath();
    return !isRunnable(types.mimeTypeForFile(canonical, QMimeDatabase::MatchExtension)) &&
           !isRunnable(types.mimeTypeForFile(canonical, QMimeDatabase::MatchContent));
}

bool MediaShellOpen::mayOpenLink(const QString &text)
{
    if (!isWebLink(text))
        return false;
    // StrictMode leaves a malformed address invalid instead of repairing it, and the scheme is
    // checked again after parsing.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool MediaShellOpen::openFile(const QString &path)
{
    if (!mayOpenFile(path))
        return false;
    // A relative path is made absolute against the working directory before it becomes a file URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool MediaShellOpen::openFileOrLink(const QString &text)
{
    if (isWebLink(text)) {
        if (!mayOpenLink(text))
            return false;
        return QDesktopServices::openUrl(QUrl(text.trimmed(), QUrl::StrictMode));
    }
    return openFile(text);
}

} // namespace desk::media
