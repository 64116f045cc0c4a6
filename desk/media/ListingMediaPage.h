#pragma once

#include "desk/media/MediaPaths.h"
#include "desk/media/PhotoRow.h"
#include "desk/media/VideoRow.h"

#include <QWidget>

#include <vector>

class QPushButton;
class QTableView;

namespace platform::db {
class Transaction;
}

namespace desk::media {

class MediaPreview;
class PhotoTableModel;
class VideoTableModel;

// The page "Foto e Video" of the listing editor: the listing's photos and videos, each with
// its grid, navigator, preview and the commands Inserisci, Modifica and Elimina, and the full
// photo preview "Anteprima Completo" (TFormAnteprimaFoto).
//
// It works on the editor's transaction and commits nothing: every row it inserts, changes or
// deletes stays pending until the editor saves (commit) and is undone when the editor closes
// without saving (rollback). Files chosen in the dialogs are copied into the listing's media
// folder (MediaFileCopy) unless "Mantieni Percorso Originale" is ticked; files are never
// deleted, whatever happens to the rows.
//
// The editor embeds it in its page control and
//  - calls openListing(SavedListingId) whenever SavedListingId is set (every EditListing and
//    DuplicateListing, and after the first save of a new listing): with 0 the grids are
//    empty and the commands say "Operazione non possibile ora";
//  - keeps the listing's reference up to date with setListingReference() (the full preview's
//    caption names it);
//  - takes modified() as a change of the listing (its Modified flag), and mainPageWanted()
//    as the request to show its page "Dati Principali";
//  - writes FOTOSN from hasPhotos() when it saves;
//  - calls reload() after rolling back its transaction while staying open.
// Messages are titled with the caption of the child form (else the window) the page is in.
// GUI thread only.
class ListingMediaPage : public QWidget {
    Q_OBJECT

public:
    ListingMediaPage(platform::db::Transaction &transaction, const MediaPaths &paths,
                     QWidget *parent = nullptr);
    ~ListingMediaPage() override;

    // Reads both galleries of the listing afresh (0: a listing not stored yet).
    void openListing(qint32 savedListingId);
    // Reads the galleries of the same listing afresh, keeping the current rows where they
    // still exist.
    void reload();

    qint32 listingId() const { return m_listingId; }
    bool isOpen() const { return m_open; }
    // Whether the photo grid has a row: the listing's FOTOSN is 'S' then.
    bool hasPhotos() const;

    void setListingReference(const QString &reference) { m_reference = reference; }
    const QString &listingReference() const { return m_reference; }

    const std::vector<PhotoRow> &photos() const;
    const std::vector<VideoRow> &videos() const;
    // The current rows, or nullptr.
    const PhotoRow *currentPhoto() const;
    const VideoRow *currentVideo() const;

    const MediaPaths &paths() const { return m_paths; }

signals:
    void modified();
    void mainPageWanted();

private:
    void build();
    QWidget *buildPhotoSection();
    QWidget *buildVideoSection();

    void editPhoto(bool modify);
    void deletePhoto();
    void editVideo(bool modify);
    void deleteVideo();
    void showFullPreview();

    bool listingStored();
    // Brings one stored path into the listing's folder; false when the user cancels after a
    // failed copy.
    bool bringIntoFolder(QString &storedPath);
    void reloadPhotos(qint32 currentId, int fallbackRow = 0);
    void reloadVideos(qint32 currentId, int fallbackRow = 0);
    void updateButtons();
    void showPhotoPreview();
    void showVideoPreview();
    void openPreviewFile(const QString &storedPath);
    QString title() const;

    platform::db::Transaction &m_transaction;
    MediaPaths m_paths;
    qint32 m_listingId = 0;
    bool m_open = false;
    QString m_reference;

    PhotoTableModel *m_photoModel = nullptr;
    VideoTableModel *m_videoModel = nullptr;
    QTableView *m_photoGrid = nullptr;
    QTableView *m_videoGrid = nullptr;
    MediaPreview *m_photoPreview = nullptr;
    MediaPreview *m_videoPreview = nullptr;
    QPushButton *m_insertPhoto = nullptr;
    QPushButton *m_modifyPhoto = nullptr;
    QPushButton *m_deletePhoto = nullptr;
    QPushButton *m_fullPreview = nullptr;
    QPushButton *m_insertVideo = nullptr;
    QPushButton *m_modifyVideo = nullptr;
    QPushButton *m_deleteVideo = nullptr;
};

} // namespace desk::media
