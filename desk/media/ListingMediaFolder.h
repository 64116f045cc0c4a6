#pragma once

#include "platform/files/HeldObject.h"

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

// The media folder of one listing, opened for writing files into it. Every member of the
// agency may write in the shared photo folder, so a name there may be a link planted by
// another user: the photo folder is opened once by its path (a link there is followed: it may
// rightly lie on another disk), and the listing's folder inside it is made and opened by name
// without following a link, so that a link in its place is refused rather than taking a file
// into someone else's folder. Files are then made inside the opened folder
// (platform::files::copyIntoFolder, or MediaFileCopy), and only under media names
// (isMediaName).
class ListingMediaFolder {
public:
    // The photo folder, made with its parents when missing; not open when it is not set, cannot
    // be made or cannot be opened (its failure() says why, open() tells it on).
    static platform::files::HeldObject openPhotoFolder(const QString &photoFolder);
    // The folder of `listingId` inside the opened photo folder, made when missing; when the
    // photo folder is not open, error() says why.
    static ListingMediaFolder open(const platform::files::HeldObject &photoFolder,
                                   qint64 listingId);

    bool isOpen() const { return m_folder.isOpen(); }
    // Why the folder is not open (Italian).
    const QString &error() const { return m_error; }
    const platform::files::HeldObject &folder() const { return m_folder; }
    // listingMediaFolder() of the photo folder's path: ends with "/".
    QString path() const { return m_folder.path() + QLatin1Char('/'); }

    // Whether a file of a media folder may take `name`: a single name (no "/", not "." or
    // "..") that does not start with ".", the hidden names being the writers' temporary files
    // and the settings other programs read.
    static bool isMediaName(const QString &name);

    // Writes a copy of the file `source` as `name`, replacing a file of that name but never
    // writing through a link there; false with *error (Italian), the folder as it was.
    bool storeCopy(const QString &source, const QString &name, QString *error) const;

private:
    platform::files::HeldObject m_folder;
    QString m_error;
};

} // namespace desk::media
