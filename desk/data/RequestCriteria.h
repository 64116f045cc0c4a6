#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace desk::data {

// What the matching reads of one request (RICHIESTE) with its wanted towns or zones, listing
// types and property types, nulls kept apart from 0 and from the empty text. Filled from the
// tables, or from a request editor's unsaved values.
struct RequestCriteria {
    int id = 0;                             // ID_RICHIESTA; 0 for a request not saved yet
    std::optional<double> priceMin;         // PREZZO_MIN
    std::optional<double> priceMax;         // PREZZO_MAX
    std::optional<double> areaMin;          // MQ_MIN
    std::optional<double> areaMax;          // MQ_MAX
    std::optional<int> roomsMin;            // NR_LOCALI_MIN
    std::optional<int> roomsMax;            // NR_LOCALI_MAX
    std::optional<int> bathroomsMin;        // NR_SERVIZI_MIN
    std::optional<int> bathroomsMax;        // NR_SERVIZI_MAX
    std::optional<int> bedroomsMin;         // NR_CAMERE_MIN
    std::optional<int> bedroomsMax;         // NR_CAMERE_MAX
    std::optional<QString> locality;        // LOCALITA
    std::optional<QString> garage;          // BOX_AUTO
    std::optional<QString> balcony;         // BALCONE
    std::optional<QString> terrace;         // TERRAZZO
    std::optional<QString> cellar;          // CANTINA
    std::optional<QString> garden;          // GIARDINO
    std::optional<QString> openSpace;       // SPAZIO_APERTO
    std::optional<QString> condition;       // CONDIZIONI
    std::optional<QString> lift;            // ASCENSORE
    std::optional<QString> airConditioning; // CONDIZIONATORE
    // RICHIESTE_COMUNI, RICHIESTE_TIP_ANNUNCI, RICHIESTE_TIP_IMMOBILI, in the order read;
    // repeats are allowed and change nothing.
    QList<int> townIds;
    QList<int> listingTypeIds;
    QList<int> propertyTypeIds;
};

} // namespace desk::data
