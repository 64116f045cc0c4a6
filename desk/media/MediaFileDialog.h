#pragma once

#include <QString>

class QWidget;

namespace desk::media {

// The file choosers of the photo and video dialogs. Both open in the folder of the path shown
// and propose its file name, or with no path in the photo folder (emptyPathFolder); they
// return the chosen full path, or an empty text when cancelled. Qt's own dialog is used so that
// "*.jpg" matches FOTO.JPG as well as foto.jpg, whatever the desktop's dialog would do.
class MediaFileDialog {
public:
    // "JPEG Image File": *.jpg and *.jpeg in any letter case; ".jpg" added to a typed name
    // without an extension.
    static QString chooseImage(QWidget *parent, const QString &currentPath,
                               const QString &emptyPathFolder);
    // "Tutti i file": any file (the video itself).
    static QString chooseAnyFile(QWidget *parent, const QString &currentPath,
                                 const QString &emptyPathFolder);

    static constexpr const char *kImageFilter = "JPEG Image File (*.jpg *.jpeg)";
    static constexpr const char *kAnyFileFilter = "Tutti i file (*)";
};

} // namespace desk::media
