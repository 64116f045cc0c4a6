#pragma once

#include <QString>

#include <optional>

namespace desk::data {

// What the matching reads of one listing (ANNUNCI_IMMOBILI), nulls kept apart from 0 and
// from the empty text. Filled from the table, or from a listing editor's unsaved values.
struct ListingCriteria {
    int id = 0;                             // ID_ANNUNCIO_IMMOBILE; 0 for a listing not saved yet
    int townId = 0;                         // ID_COMUNE
    int listingTypeId = 0;                  // ID_TIPOLOGIA_ANNUNCIO
    int propertyTypeId = 0;                 // ID_TIPOLOGIA_IMMOBILE
    std::optional<double> price;            // PREZZO
    std::optional<double> area;             // MQ
    std::optional<double> rooms;            // NR_LOCALI
    std::optional<double> bathrooms;        // NR_SERVIZI
    std::optional<int> bedrooms;            // NR_CAMERE
    std::optional<QString> locality;        // LOCALITA
    std::optional<QString> garage;          // BOX_AUTO
    std::optional<QString> balcony;         // BALCONE
    std::optional<QString> terrace;         // TERRAZZO
    std::optional<QString> cellar;          // CANTINA
    std::optional<QString> garden;          // GIARDINO
    std::optional<QString> condition;       // CONDIZIONI
    std::optional<QString> lift;            // ASCENSORE
    std::optional<QString> airConditioning; // CONDIZIONATORE
    std::optional<QString> inactive;        // ELIMINATO
};

} // namespace desk::data
