#pragma once

#include <QDateTime>
#include <QString>

namespace outbound::messaging {

// One row of a list of messages sent (RICHIESTE_EMAIL with what the list shows beside it).
struct SendRow {
    int id = 0;
    int listingId = 0;
    int requestId = 0;
    QDateTime sentAt;
    QString type;  // as stored: "E" e-mail, anything else SMS
    QString other; // the listing list: the request's client; the request list: the
                   // listing's reference
    QString recipient;
    double price = 0;
    QString subject;
    QString body;
};

} // namespace outbound::messaging
