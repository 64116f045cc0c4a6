#pragma once

#include <QString>

namespace desk::media {

// One VIDEOGALLERY row. A row made in the editor starts with INVIATA 'N'.
struct VideoRow {
    qint32 id = 0; // ID_VIDEOGALLERY; 0 until stored
    qint32 listingId = 0;
    QString title;                      // TITOLO
    QString previewPath;                // PATH_IMAGE: the preview image
    QString link;                       // LINK_VIDEO: the video file, or an address
    QString embeddedCode;               // CODICE_EMBEDDED (memo)
    QString sent = QStringLiteral("N"); // INVIATA

    bool operator==(const VideoRow &) const = default;
};

} // namespace desk::media
