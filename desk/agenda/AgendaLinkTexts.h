#pragma once

#include <QString>

namespace platform::db {
class Database;
}

namespace desk::agenda {

// The texts of the listing box of the agenda's new appointment: the listing's client, the
// one-line text that goes into the appointment's description (meeting place and reference),
// and the description shown.
struct ListingLinkTexts {
    QString client;
    QString hiddenText;
    QString description;
};

// The texts of the request box: the request's client and its description.
struct RequestLinkTexts {
    QString client;
    QString description;
};

// Reads the texts of a linked listing or request, each in a read-only transaction of its own;
// a record that does not exist gives the texts built from empty values. Throws DbError.
class AgendaLinkTexts {
public:
    static ListingLinkTexts listing(platform::db::Database &database, int listingId);
    static RequestLinkTexts request(platform::db::Database &database, int requestId);
};

} // namespace desk::agenda
