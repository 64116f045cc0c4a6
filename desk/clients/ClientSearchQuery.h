#pragma once

#include "desk/searches/SortCycle.h"

#include <QString>
#include <QStringList>

namespace platform::db {
class Query;
}

namespace desk::clients {

// What the client search's filter bar holds: the six texts (upper case, as the edits give
// them) and the owner choice (0 "Proprietari", 1 "Non Proprietari", 2 "Tutti").
struct ClientFilterValues {
    QString descr;
    QString phone;
    QString email;
    QString address;
    QString city;
    QString referent;
    int owners = 2;
};

// The client search's statement over CLIENTI: fixed condition fragments for the non-empty
// edits joined by " and " (names, e-mail, address, city and referent contain the text, any
// of the three phones begins with it; owners or non-owners by the choice), each text bound
// as a parameter, and the order by a sortable column of CLIENTI.
//
// The typed texts are cast to a wide text type, so a text longer than its column (a pasted
// 200-character name) compares without a truncation error.
class ClientSearchQuery {
public:
    // The columns the statement reads, in this order (NOTE as its first 250 characters).
    static const QStringList &columns();
    // The columns the grid may sort on: every column but the memo NOTE.
    static bool isSortable(const QString &field);

    // The where line ("where ..." or empty) and the order line.
    static QString whereLine(const ClientFilterValues &values);
    // "order by ID_CLIENTE" for the load order and for any field that is not sortable;
    // otherwise the field, with " desc" when descending.
    static QString orderLine(const QString &field, searches::SortState state);
    static QString sql(const ClientFilterValues &values, const QString &field,
                       searches::SortState state);
    // BindClientFilters: the parameters of the non-empty edits.
    static void bind(platform::db::Query &query, const ClientFilterValues &values);

    // The longest text an edit takes.
    static constexpr int kMaxText = 250;
};

} // namespace desk::clients
