#pragma once

#include "desk/requests/RequestRecord.h"

#include <QString>

#include <optional>

namespace platform::db {
class Transaction;
}

namespace desk::requests {

// What the form that makes a request from a listing reads of the listing: its heads (town,
// listing type, property type, with their names), its numbers and its features. A number
// the listing does not state reads as 0.
struct ListingForRequest {
    int id = 0;
    int townId = 0;
    int listingTypeId = 0;
    int propertyTypeId = 0;
    QString town;         // COMUNI.NOME
    QString listingType;  // TIPOLOGIE_ANNUNCI.DESCRIZIONE
    QString propertyType; // TIPOLOGIE_IMMOBILI.DESCRIZIONE
    QString locality;
    QString reference;
    double price = 0;
    double area = 0;
    double rooms = 0;
    double bathrooms = 0;
    int bedrooms = 0;
    QString garage; // BOX_AUTO
    QString balcony;
    QString terrace;
    QString cellar;
    QString garden; // GIARDINO: "", "nessuno", "privato", "comune"
    QString condition;
    QString lift;
    QString airConditioning;

    // The listing with its town and types; nothing when there is no such listing. Runs on
    // the caller's transaction; throws DbError.
    static std::optional<ListingForRequest> read(platform::db::Transaction &transaction,
                                                 int listingId);
};

// The rules by which a listing becomes a request that it matches.
class RequestFromListing {
public:
    // The request, with no client chosen, as the request editor would store it: the
    // listing's town, listing type and property type as its lists; the bounds hold the
    // listing's own values: the exact price as both bounds, and the area, rooms, bathrooms and
    // bedrooms rounded outward (the minimum down, the maximum up), so that the listing lies
    // within every bound. Each feature the listing has ('S') becomes a wish; any other value
    // asks for nothing. The garage: "singolo" becomes "box singolo", "doppio" "box doppio",
    // none ('' or "nessuno") the editor's blank item (''), any other value the same value.
    static RequestRecord values(const ListingForRequest &listing);

    // "Altre Caratteristiche:": "Balcone", "Terrazzo", "Giardino", "Cantina", "Ascensore",
    // "Condizionatore", those the listing has, joined by ", ".
    static QString otherFeatures(const ListingForRequest &listing);

    // A number as the form shows it: whole, rounded, thousands grouped in Italian ("1.250");
    // 0 is the empty text.
    static QString displayNumber(double value);

    // Whether a garden value means a garden ("privato", "comune" ...).
    static bool hasGarden(const QString &garden);
};

} // namespace desk::requests
