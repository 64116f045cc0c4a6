#pragma once

#include <QString>

namespace platform::db {
class Transaction;
}

namespace desk::clients {

// The client table's duplicate rules, shared by the client editor and the form that makes a
// client from a listing appointment. Every client needs a phone or an e-mail address, and a
// client is refused when another client's description or e-mail contains the typed one
// (letter case aside), or when another client has a phone with the same digits.
//
// excludeId is the client being edited, which is not counted against itself; 0 (a new
// client) counts every row. Runs on the caller's transaction; database errors are thrown as
// platform::db::DbError, text outside Windows-1252 as platform::text::EncodingError.
class DuplicateChecker {
public:
    enum class Kind { Description, Email };

    explicit DuplicateChecker(platform::db::Transaction &transaction) : m_transaction(transaction)
    {
    }

    // Other clients whose DESCR contains `description`.
    int countSimilarDescriptions(const QString &description, int excludeId);
    // Other clients whose EMAIL contains `email`.
    int countSimilarEmails(const QString &email, int excludeId);
    // True when another client has, in TELEFONO1, TELEFONO2 or TELEFONO3, a phone whose
    // digits are those of `phone`. Only phones that have digits are compared: a phone such
    // as "-" matches nothing, and nothing matches it.
    bool phoneExistsElsewhere(const QString &phone, int excludeId);

    // "Esiste un altro cliente con una descrizione simile. …" and its kin; count above 0.
    static QString similarMessage(int count, Kind kind);
    static QString phoneNotUniqueMessage();

    // The LIKE pattern that finds `text` anywhere, as plain text: upper-cased, with "%", "_"
    // and the escape character "\" escaped, between two "%".
    static QString containsPattern(const QString &text);

private:
    int countContaining(const QString &column, const QString &text, int maxLength, int excludeId);

    platform::db::Transaction &m_transaction;
};

} // namespace desk::clients
