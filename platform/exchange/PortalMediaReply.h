#pragma once

#include <QString>

namespace platform::exchange {

// The reply texts of "ImportaFoto" and "ImportaVideo": fields separated by "§" (0xA7),
// counted from 1; integers that are not numbers count as 0. Texts are as the server sent
// them: the caller cuts them to its columns and checks the file name before using it.
struct PortalPhotoReply {
    QString serverFile; // 1: where the photo lies on the server
    QString caption;    // 2: DIDASCALIA
    qint64 bytes = 0;   // 3: PESO_KB
    qint64 height = 0;  // 4: HEIGHT_PX
    qint64 width = 0;   // 5: WIDTH_PX
    QString sent;       // 6: INVIATA
    QString floorPlan;  // 7: PLANIMETRIA
    QString main;       // 8: PRINCIPALE

    static PortalPhotoReply parse(const QString &replyText);
};

struct PortalVideoReply {
    QString serverFile;   // 1: the video's preview image on the server
    QString title;        // 2: TITOLO
    QString link;         // 3: LINK_VIDEO
    QString embeddedCode; // 4: CODICE_EMBEDDED
    QString sent;         // 5: INVIATA

    static PortalVideoReply parse(const QString &replyText);
};

} // namespace platform::exchange
