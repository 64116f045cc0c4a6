#pragma once

#include "desk/media/PhotoForSending.h"

namespace desk::media {

// The listing's photo as it travels with an e-mail. A photo wider than 800 pixels is sent as
// a copy 800 pixels wide, stored as a JPEG of quality 25 and named "Foto.jpg" in the message,
// whatever the original's format; a narrower photo is sent as the stored file itself, under
// its own name. A photo that cannot be read or written gives no attachment (empty path).
class PhotoForMail : public PhotoForSending {
public:
    explicit PhotoForMail(const QString &photoPath);

    static constexpr int kMaxWidth = 800;
    static constexpr int kJpegQuality = 25;
};

} // namespace desk::media
