#include "desk/records/GeocodeResult.h"

namespace desk::records {

QString GeocodeResult::message() const
{
    return QStringLiteral("Impossibile calcolare le coordinate per la mappa a causa del "
                          "seguente errore:\r\r") +
           error;
}

} // namespace desk::records
