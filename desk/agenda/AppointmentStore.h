#pragma once

#include "desk/agenda/AppointmentRow.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

namespace platform::db {
class Database;
}

namespace desk::agenda {

// The record whose appointments a list shows.
enum class AppointmentOwner { None, Listing, Client, Request };

// Reads appointments with their listing and request details, each call in a read-only
// transaction of its own; throws DbError.
class AppointmentStore {
public:
    // Every appointment that starts between the two moments, both included, whatever its end;
    // ordered by start, then end.
    static QList<AppointmentRow> startingBetween(platform::db::Database &database,
                                                 const QDateTime &from, const QDateTime &to);

    // The appointments of one listing, of one request, or of one client (those whose listing
    // belongs to the client and those whose request does), ordered by start, then end.
    static QList<AppointmentRow> of(platform::db::Database &database, AppointmentOwner owner,
                                    int id);

    // One appointment with its listing and request details; nothing when it no longer exists.
    static std::optional<AppointmentRow> find(platform::db::Database &database, const QString &id);

    // The days of a month on which an appointment starts that also ends within the month.
    static QSet<int> appointmentDays(platform::db::Database &database, int year, int month);

    // A request's property types (plural names, in the order they were added) and towns (in
    // the order they were added); a request without any gives one empty name, as the outer
    // joins read it.
    static QStringList requestPropertyTypes(platform::db::Database &database, int requestId);
    static QStringList requestTowns(platform::db::Database &database, int requestId);

    // The title of the list of one owner's appointments: "Annuncio con riferimento ...",
    // "Cliente ...", "Richiesta del ... dal Cliente ...". A record that no longer exists gives
    // the title built from empty values.
    static QString title(platform::db::Database &database, AppointmentOwner owner, int id);
};

} // namespace desk::agenda
