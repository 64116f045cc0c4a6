/*
 * Both choosers call one helper that sets up a non-native open dialog for an existing file with
 * the given filter, and they return the cleaned selected path or an empty text.
 */
#include "desk/media/MediaFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace desk::media {

namespace {

QString choose(QWidget *parent, const QString &currentPath, const QString &emptyPathFolder,
               const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(parent, QStringLiteral("Apri"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(filter);
    // Only the image chooser passes a suffix; the any-file chooser passes an empty one, so typed
    // names stay as they are.
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (!currentPath.isEmpty()) {
        const QFileInfo info(currentPath);
        // The folder is set only when it exists, but the file name is proposed either way.
        if (info.absoluteDir().exists())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    } else if (!emptyPathFolder.isEmpty() && QFileInfo(emptyPathFolder).isDir()) {
        dialog.setDirectory(emptyPathFolder);
    }
    // Cancelling, or accepting with no selection, gives the empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // cleanPath folds doubled separators and dot segments, e.g. "/a//b/../c.jpg" becomes
    // "/a/c.jpg".
    return QDir::cleanPath(dialog.selectedFiles().constFirst());
}

} // namespace

QString MediaFileDialog::chooseImage(QWidget *parent, const QString &currentPath,
                                     const QString &emptyPathFolder)
{
    return choose(parent, currentPath, emptyPathFolder, QLatin1String(kImageFilter),
                  QStringLiteral("jpg"));
}

QString MediaFileDialog::chooseAnyFile(QWidget *parent, const QString &currentPath,
                                       const QString &emptyPathFolder)
{
    return choose(parent, currentPath, emptyPathFolder, QLatin1String(kAnyFileFilter), {});
}

} // namespace desk::media
