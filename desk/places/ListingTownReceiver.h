#pragma once

#include <QString>

namespace desk::places {

// The listing editor, as the town picker sees it when it was opened for a listing's one town.
class ListingTownReceiver {
public:
    virtual ~ListingTownReceiver() = default;

    // The town chosen: its text ("MILANO (ZONA BRERA)" for a zone) and ID_COMUNE go into the
    // editor's town field; the editor marks itself modified and reloads its localities.
    virtual void setListingTown(const QString &text, int townId) = 0;
};

} // namespace desk::places
