/*
 * The main-photo test runs first, so a row flagged as both gets the main colour; any other row
 * falls back to the window colour.
 */
#include "desk/media/PhotoColours.h"

#include "desk/common/WindowLook.h"
#include "desk/media/PhotoRow.h"

namespace desk::media {

QColor PhotoColours::of(const PhotoRow &photo)
{
    if (photo.isMain())
        return mainPhoto();
    if (photo.isFloorPlan())
        return floorPlan();
    return common::windowColour();
}

} // namespace desk::media
