#pragma once

#include <QString>

namespace desk::common {

// The text the listing search drags onto the magazine-sending window: five fields joined by
// "|": listing ID | reference | number of rooms | town | photo flag ("152|A123|3|Bologna|S";
// the rooms as the shortest decimal text, an empty field as an empty part).
//
// Read so that a "|" inside the reference or the town never shifts the fields: the ID is the
// first field and the photo flag the last; of the fields between, the rooms are the last one
// before the town that reads as a number (or is empty), the reference what comes before it
// and the town what follows, each with its own "|" kept.
struct ListingDragText {
    int listingId = 0; // 0: not a listing (not a number, or missing)
    QString reference;
    int rooms = 0; // 0 when not a whole number
    QString town;
    QString photo = QStringLiteral("N"); // "S" or "N": anything but "S" is "N"

    static ListingDragText parse(const QString &text);

    // The text the listing search drags for its current row: the display texts of
    // ID_ANNUNCIO_IMMOBILE, RIFERIMENTO, NR_LOCALI, COMUNE and FOTOSN joined by "|", as they
    // stand (a missing value as an empty text).
    static QString compose(const QString &listingId, const QString &reference, const QString &rooms,
                           const QString &town, const QString &photo);
};

} // namespace desk::common
