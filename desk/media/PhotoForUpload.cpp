/*
 * Fixes the upload rules: only files with JPEG names are taken, and even a narrow photo travels as
 * a private copy, under the copy's own file name.
 */
#include "desk/media/PhotoForUpload.h"

namespace desk::media {

PhotoForUpload::PhotoForUpload(const QString &photoPath)
    : PhotoForSending(photoPath, {.maxWidth = kMaxWidth,
                                  .jpegQuality = kJpegQuality,
                                  .jpegOnly = true,
                                  .copyNarrow = true,
                                  .scaledName = QString()})
{
}

} // namespace desk::media
