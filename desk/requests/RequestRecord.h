#pragma once

#include <QList>
#include <QString>

namespace desk::data {
struct RequestCriteria;
}

namespace desk::requests {

// A town or zone of a request's list (RICHIESTE_COMUNI), with the name it is shown by.
struct RequestTown {
    QString name; // COMUNI.NOME
    int townId = 0;
    bool operator==(const RequestTown &) const = default;
};

// One request (RICHIESTE) with its three lists, as the request editor shows and stores it.
// Bounds of 0 are not given; the seven wishes are 'S' (true) or 'N' (false) in the table.
struct RequestRecord {
    int clientId = 0; // 0: none chosen
    double priceMin = 0;
    double priceMax = 0;
    int areaMin = 0; // whole square metres
    int areaMax = 0;
    int roomsMin = 0;
    int roomsMax = 0;
    int bathroomsMin = 0;
    int bathroomsMax = 0;
    int bedroomsMin = 0;
    int bedroomsMax = 0;
    QString garage;    // BOX_AUTO: "", "box singolo", "box doppio", "posto auto"
    QString condition; // CONDIZIONI
    bool balcony = false;
    bool terrace = false;
    bool cellar = false;
    bool garden = false;
    bool openSpace = false;
    bool lift = false;
    bool airConditioning = false;
    QString locality; // LOCALITA, stored trimmed
    QString source;   // FONTE, as typed
    QString note;     // NOTE

    // RICHIESTE_TIP_ANNUNCI (1 sale, 2 rent, 3 holiday), RICHIESTE_TIP_IMMOBILI and
    // RICHIESTE_COMUNI, in the order they are stored and read back.
    QList<int> listingTypeIds;
    QList<int> propertyTypeIds;
    QList<RequestTown> towns;

    QList<int> townIds() const;

    // What the matching reads of these values, for the request of that ID (0: not saved).
    desk::data::RequestCriteria criteria(int requestId = 0) const;

    // 'S' for true, 'N' for false (BoolToFlag).
    static QString flag(bool wanted);
};

} // namespace desk::requests
