#pragma once

#include <QString>

namespace platform::exchange {

// Where the publication puts its files on the exchange server (Windows paths, as the server
// takes them): the agency's folder is its id with at least four digits ("0042"), a listing's
// folder the portal's listing id with eight ("00001234").
class PortalServerPaths {
public:
    // Photos, video preview images and video files all go to the agency's folder "00000000",
    // whichever listing they belong to: «0042\00000000\casa1.jpg». `fileName` is the file's
    // own name, without folder.
    static QString mediaFile(qint64 agencyId, const QString &fileName);
    // A listing's XML file: «0042\00001234\0001234567.xml»; a new listing (no portal id yet)
    // uses the listing folder "00000000".
    static QString xmlFile(qint64 agencyId, qint64 portalListingId, const QString &xmlFileName);

    static QString agencyFolder(qint64 agencyId);
    static QString listingFolder(qint64 portalListingId);
};

} // namespace platform::exchange
