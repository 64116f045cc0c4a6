#pragma once

#include "desk/media/PhotoForSending.h"

namespace desk::media {

// A photo as the publication uploads it (PreparePhotoForUpload): only JPEG files (".jpg",
// ".jpeg", letter case aside) are taken. A photo wider than 640 pixels travels as a copy 640
// pixels wide saved as JPEG of quality 70; a narrower one as an unchanged copy. A photo that
// is not a JPEG, cannot be read, or cannot be copied gives no copy (empty path).
class PhotoForUpload : public PhotoForSending {
public:
    explicit PhotoForUpload(const QString &photoPath);

    static constexpr int kMaxWidth = 640;
    static constexpr int kJpegQuality = 70;

    // The copy's height for a photo of `width` × `height` pixels made 640 wide.
    static int scaledHeight(int width, int height)
    {
        return PhotoForSending::scaledHeight(width, height, kMaxWidth);
    }
};

} // namespace desk::media
