#pragma once

#include <QString>

namespace desk::media {

// Brings a chosen media file into a listing's media folder without ever replacing a file
// that is there:
//  - a file already in that folder (the same folder under any spelling) stays where it is;
//  - a file of the same name that is the very same file (another spelling of the path, a
//    link) or holds the same bytes is taken as it is, nothing is copied;
//  - a different file of the same name keeps its place and the copy gets the first free
//    name "casa_1.jpg", "casa_2.jpg" ...;
//  - the copy is written to a temporary file in the target folder and renamed into place
//    only when complete, so an interrupted copy never leaves a half-written photo under a
//    real name, and the rename itself never replaces a file that appeared meanwhile;
//  - both are made inside the listing's folder as opened (by descriptor), whatever is planted
//    along its path meanwhile.
// Nothing is deleted but the temporary file of a failed copy. Plain file work: no window,
// no database.
class MediaFileCopy {
public:
    enum class Outcome {
        Copied,   // a new file at `path`
        Present,  // the same file or the same bytes were already at `path`
        InFolder, // the source lies in the target folder: the chosen path stays
        Failed,   // nothing copied; `error` says why (Italian)
    };

    struct Result {
        Outcome outcome = Outcome::Failed;
        QString path;
        QString error;
    };

    // Copies into the media folder of `listingId` under `photoFolder` (ListingMediaFolder:
    // made when missing, never reached through a link planted in its place). A target path
    // longer than maxPathLength characters is not used (the stored column holds 255), nor a
    // name that starts with "." (ListingMediaFolder::isMediaName).
    static Result intoFolder(const QString &source, const QString &photoFolder, qint64 listingId,
                             int maxPathLength = 255);

    // The name the n-th free candidate for `fileName` takes: n = 0 is the name itself,
    // then "casa_1.jpg", "casa_2.jpg" (before the last dot; a name without one gets "_n").
    static QString candidateName(const QString &fileName, int n);
};

} // namespace desk::media
