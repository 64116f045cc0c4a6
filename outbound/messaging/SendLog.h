#pragma once

#include <QDateTime>
#include <QString>

namespace platform::db {
class Transaction;
}

namespace outbound::messaging {

// One row of RICHIESTE_EMAIL: a message sent to a request's client about a listing.
struct SendLogEntry {
    int listingId = 0;
    int requestId = 0;
    QDateTime sentAt;
    QChar type = QLatin1Char('E'); // 'E' e-mail, 'S' SMS
    QString recipient;             // as a header shows it, the SMS address or the number
    QString subject;
    QString body;
    double price = 0; // the listing's price when it was sent
};

class SendLog {
public:
    static constexpr int kRecipientLength = 64;
    static constexpr int kSubjectLength = 128;

    // Why the entry could not be written, checked before its message leaves: a recipient or
    // subject longer than its column, or text the database's code page cannot hold. Empty
    // when it can be written.
    static QString problem(const SendLogEntry &entry);

    // Inserts the row (the database gives its key) and commits at once, retaining the
    // transaction, so that a message sent is never left unrecorded. Throws DbError.
    static void write(platform::db::Transaction &transaction, const SendLogEntry &entry);
};

} // namespace outbound::messaging
