/*
 * Builds the error box text: a fixed Italian lead-in, two carriage returns, then the error text.
 */
#include "desk/geocoding/GeocodeResult.h"

namespace desk::geocoding {

QString GeocodeResult::message() const
{
    return QStringLiteral("Impossibile calcolare le coordinate per la mappa a causa del "
                          "seguente errore:\r\r") +
           error;
}

} // namespace desk::geocoding
