#include "desk/records/PhotoColours.h"

#include "desk/common/WindowLook.h"
#include "desk/records/PhotoRow.h"

namespace desk::records {

QColor PhotoColours::of(const PhotoRow &photo)
{
    if (photo.isMain())
        return mainPhoto();
    if (photo.isFloorPlan())
        return floorPlan();
    return common::windowColour();
}

} // namespace desk::records
