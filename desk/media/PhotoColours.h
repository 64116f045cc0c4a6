#pragma once

#include <QColor>

namespace desk::media {

struct PhotoRow;

// The background of a photo's thumbnail in the photo preview: a main photo stands out in
// orange, a floor plan in green (a photo flagged as both counts as a main photo), any other
// has the window colour.
class PhotoColours {
public:
    static QColor mainPhoto() { return QColor(234, 178, 132); }
    static QColor floorPlan() { return QColor(163, 199, 107); }
    static QColor of(const PhotoRow &photo);
};

} // namespace desk::media
