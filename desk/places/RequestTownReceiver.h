#pragma once

#include <QString>

namespace desk::places {

// The request editor, as the town picker sees it when it was opened for a request's list of
// towns and zones.
class RequestTownReceiver {
public:
    virtual ~RequestTownReceiver() = default;

    // AddTownToRequest: appends (text, ID_COMUNE) to the request's town list, unless an
    // item with that ID is there already.
    virtual void addTownToRequest(const QString &text, int townId) = 0;
    // After each "Aggiungi", even when every town was already listed: the editor marks
    // itself modified and reloads its localities (LoadLocalities).
    virtual void requestTownsAdded() = 0;
};

} // namespace desk::places
