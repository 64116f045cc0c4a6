#pragma once

#include <QString>

namespace desk::media {

// The media folder of a listing: the photo folder, a "/" unless it already ends with one, the
// listing ID written with at least eight digits (leading zeros; a longer ID is written whole)
// and a final "/". Listing 1234 under /srv/zelk/Foto uses /srv/zelk/Foto/00001234/.
//
// Every part of the program that stores or reads listing media follows this layout: the
// editor, the portal import and the sheets, and the files already stored by earlier versions.
// Files keep their own names inside it, and nothing in the program deletes them.
QString listingMediaFolder(const QString &photoFolder, qint64 listingId);

} // namespace desk::media
