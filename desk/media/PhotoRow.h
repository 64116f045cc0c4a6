#pragma once

#include <QString>

#include <optional>

namespace desk::media {

// One PHOTOGALLERY row. The flags hold 'S' or 'N'; a row made in the editor starts with 'N'
// in all three.
struct PhotoRow {
    qint32 id = 0; // ID_PHOTOGALLERY; 0 until stored
    qint32 listingId = 0;
    QString path;    // PATH_IMAGE, as stored (see MediaPaths::resolve for its file)
    QString caption; // DIDASCALIA
    // PESO_KB: the file's size in bytes, -1 when it was missing when chosen.
    std::optional<qint32> bytes;
    std::optional<qint32> height;            // HEIGHT_PX
    std::optional<qint32> width;             // WIDTH_PX
    QString sent = QStringLiteral("N");      // INVIATA
    QString floorPlan = QStringLiteral("N"); // PLANIMETRIA
    QString main = QStringLiteral("N");      // PRINCIPALE

    bool isMain() const { return main == QLatin1String("S"); }
    bool isFloorPlan() const { return floorPlan == QLatin1String("S"); }

    bool operator==(const PhotoRow &) const = default;
};

} // namespace desk::media
