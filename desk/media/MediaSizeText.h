#pragma once

#include <QString>
#include <QVariant>

namespace desk::media {

// Display texts of the photo grid and the photo dialog, in the Italian number format.
class MediaSizeText {
public:
    // PHOTOGALLERY.PESO_KB holds bytes (its name notwithstanding) and is shown as kilobytes:
    // the bytes divided by 1024 with the remainder dropped, written "#,##0.00", so the
    // decimals always read 00 (245760 gives "240,00", 1048576 "1.024,00"; the -1 of a file
    // that was missing gives "0,00"). Null gives an empty text.
    static QString kilobytes(const QVariant &bytes);

    // Pixel sizes, "#,##0" (1920 gives "1.920"). Null gives an empty text.
    static QString pixels(const QVariant &pixels);
};

} // namespace desk::media
