#pragma once

#include "desk/data/RowFilter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace desk::listings {

// What the listing search's filter bar holds, as plain values.
struct ListingFilterValues {
    std::optional<int> clientId; // the chosen client's ID_CLIENTE; none: any client
    QString town;                // COMUNE as listed; blank: any
    QString propertyType;        // TIPOLOGIA_IMMOBILE as listed; blank: any
    int listingType = -1;        // index in listingTypes(); -1: any
    QString locality;            // LOCALITA (the lists hold upper case); blank: any
    QString reference;           // RIFERIMENTO; blank: any
    double priceMin = 0;         // bounds: 0 or less is no bound
    double priceMax = 0;
    double areaMin = 0;
    double areaMax = 0;
    double roomsMin = 0;
    double roomsMax = 0;
    int status = 0;    // index in statuses(): 0 Attivi, 1 Inattivi, 2 Tutti; -1: no choice
    int priority = -1; // index in priorities(): 0 to 5 the levels, 6 Pubblicabili; -1: none
};

// The filter of the listing search over MemTableAnnunci, clause by clause in this order:
// client, town, property type, listing type, locality, minimum and maximum price, reference,
// area, rooms, status, priority. Texts compare whole with the stored texts, case-sensitively
// but for locality and reference, which the lists offer in capitals and compare ignoring
// case; a bound is truncated towards zero and counts only when above 0.
//
// The listing type compares by type ID (ID_TIPOLOGIA_ANNUNCIO, the list's index + 1, the
// keys the shipped reference rows and the listing editor use), since the list's capitals
// never equal the stored names ("Vendita").
class ListingSearchFilter {
public:
    static desk::data::RowFilter build(const ListingFilterValues &values);

    // "VENDITA", "AFFITTO", "VACANZE".
    static const QStringList &listingTypes();
    // "Attivi", "Inattivi", "Tutti".
    static const QStringList &statuses();
    // "Non Pubblicare", "Minima", "Bassa", "Normale", "Alta", "Massima", "Pubblicabili".
    static const QStringList &priorities();
    static constexpr int kPublishable = 6;
};

} // namespace desk::listings
