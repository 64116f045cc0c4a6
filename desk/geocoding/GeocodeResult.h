#pragma once

#include <QMetaType>
#include <QString>

namespace desk::geocoding {

// How one geocoding of a query ended.
struct GeocodeResult {
    QString query;      // the query asked, as the caller built it ("q=...")
    bool found = false; // the coordinates came from the cache or from the service
    // Millionths of a degree; both 0 unless found.
    qint32 longitude = 0;
    qint32 latitude = 0;
    // Why nothing was found: "Località non identificata", or the failure's text.
    QString error;

    // The error box text of the listing editor for a result not found.
    QString message() const;
};

} // namespace desk::geocoding

Q_DECLARE_METATYPE(desk::geocoding::GeocodeResult)
