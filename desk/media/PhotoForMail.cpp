/*
 * Fixes the mail rules: an image of any readable format is taken, a narrow photo is sent as the
 * stored file itself, and a scaled copy travels as "Foto.jpg".
 */
#include "desk/media/PhotoForMail.h"

namespace desk::media {

PhotoForMail::PhotoForMail(const QString &photoPath)
    : PhotoForSending(photoPath, {.maxWidth = kMaxWidth,
                                  .jpegQuality = kJpegQuality,
                                  .jpegOnly = false,
                                  .copyNarrow = false,
                                  .scaledName = QStringLiteral("Foto.jpg")})
{
}

} // namespace desk::media
