#pragma once

#include "desk/media/PhotoRow.h"
#include "desk/media/VideoRow.h"

#include <vector>

namespace platform::db {
class Transaction;
}

namespace desk::media {

// Reads and writes a listing's PHOTOGALLERY and VIDEOGALLERY rows on the caller's
// transaction and commits nothing: the listing editor's rows stay pending until its next save
// and vanish when it closes without saving. Each write is atomic (a savepoint around it).
// Errors are thrown as platform::db::DbError, text that Windows-1252 cannot hold as
// platform::text::EncodingError before anything is written. Empty texts are stored as null.
// Files are never touched here.
class ListingMediaStore {
public:
    enum class PhotoOrder {
        ById,      // the gallery's own order
        MainFirst, // "order by PRINCIPALE desc, ID_PHOTOGALLERY": the first is the main photo
    };

    explicit ListingMediaStore(platform::db::Transaction &transaction) : m_transaction(transaction)
    {
    }

    std::vector<PhotoRow> photos(qint32 listingId, PhotoOrder order = PhotoOrder::ById);
    // In key order, so that the list reads the same every time.
    std::vector<VideoRow> videos(qint32 listingId);

    // A new row with a key from GEN_PHOTOGALLERY_ID; returns the key.
    qint32 insertPhoto(const PhotoRow &photo);
    // Rewrites the row of photo.id; false when no row has that key any more (deleted
    // meanwhile): nothing is stored then.
    bool updatePhoto(const PhotoRow &photo);
    // False when the row was already gone.
    bool deletePhoto(qint32 photoId);

    qint32 insertVideo(const VideoRow &video);
    bool updateVideo(const VideoRow &video);
    bool deleteVideo(qint32 videoId);

private:
    platform::db::Transaction &m_transaction;
};

} // namespace desk::media
