#pragma once

#include "desk/common/ChildForm.h"
#include "desk/media/MediaPaths.h"
#include "desk/media/PhotoRow.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>

#include <vector>

class QListView;
class QTimer;

namespace desk::media {

class PhotoThumbModel;

// The photo preview (object name "FormAnteprimaFoto"): all photos of one listing as
// thumbnails of at most 200 x 200 pixels with their captions, main photos and floor plans
// marked by colour (PhotoColours). A double click opens the photo with the desktop's image
// viewer when its file exists and may be opened (MediaShellOpen).
//
// Opened with openChildForm<TFormAnteprimaFoto>() and filled by showListingPhotos(); a
// second call refills the open window. The window shows the rows as they were at the call
// and does not follow later changes of the gallery. Thumbnails are decoded on the thread
// pool, so large photos never hold up the program; the window can be closed meanwhile.
class TFormAnteprimaFoto : public desk::common::ChildForm {
    Q_OBJECT

public:
    explicit TFormAnteprimaFoto(QWidget *parent = nullptr);
    ~TFormAnteprimaFoto() override;

    // Sets the caption "Anteprima Foto dell'annuncio con riferimento "<reference>"", keeps a
    // copy of the rows and returns at once; the thumbnails follow shortly after. The photos'
    // files are found through `paths` (MediaPaths::current() when not given).
    void showListingPhotos(const QString &reference, std::vector<PhotoRow> photos);
    void showListingPhotos(const QString &reference, std::vector<PhotoRow> photos,
                           const MediaPaths &paths);

    PhotoThumbModel *thumbnails() const { return m_model; }
    QListView *view() const { return m_view; }

    // Opens the photo of a thumbnail (the double click); true when it was handed to the
    // desktop.
    bool openPhoto(int row);

signals:
    // Every thumbnail of the last fill has been decoded (or found unreadable).
    void thumbnailsReady();

private:
    void fill();
    void stopDecoding();

    PhotoThumbModel *m_model = nullptr;
    QListView *m_view = nullptr;
    QTimer *m_timer = nullptr;
    std::vector<PhotoRow> m_photos;
    MediaPaths m_paths;
    QPointer<QFutureWatcher<QImage>> m_watcher;
};

} // namespace desk::media
