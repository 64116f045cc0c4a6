#pragma once

#include "outbound/messaging/SendRow.h"

#include "desk/common/FormStorage.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class Transaction;
}

namespace outbound::messaging {

// The lists of messages sent: about one listing (to whichever request's client) or to one
// request's client (about whichever listing). The list's sort comes from the grid's column
// and marker, each column mapped to its own SQL expression: a stored column the list does
// not have, or a memo, sorts by the default "DATA_ORA desc", so no stored or typed value
// ever reaches the SQL text.
class SendsQuery {
public:
    enum class Of { Listing, Request };

    // The grid's columns in order, and their titles.
    static QStringList columns(Of of);
    static QString title(const QString &column);
    // Whether the column can be sorted (the memo cannot).
    static bool sortable(Of of, const QString &column);
    // The order clause for the column and marker.
    static QString orderBy(Of of, const QString &column, desk::common::SortMarker marker);

    static QList<SendRow> load(platform::db::Transaction &transaction, Of of, int id,
                               const QString &column, desk::common::SortMarker marker);

    // "Cliente Richiesta": the client's name when not empty, else the trimmed phones and
    // e-mail that are not empty, joined by single blanks.
    static QString clientText(const QString &descr, const QString &phone1, const QString &phone2,
                              const QString &phone3, const QString &email);
    // "EMail" for type "E", "SMS" for any other value.
    static QString typeText(const QString &type);

    // The request list's header: the "Cliente:" text and the "Richiesta:" text.
    struct RequestHeader {
        QString client;
        QString request;
    };
    static RequestHeader requestHeader(platform::db::Transaction &transaction, int requestId);
    // The first two names, "," between them and ",ecc." after the second.
    static QString shortList(const QStringList &names);
};

} // namespace outbound::messaging
