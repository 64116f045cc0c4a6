#pragma once

#include <QSet>
#include <QStringList>

namespace platform::db {
class Transaction;
}
namespace platform::exchange {
class PortalCsvRecord;
}

namespace outbound::portal {

// The requests of the portal's requests file into RICHIESTE and its type and town rows, on
// the caller's transaction. The file holds one record per request and town, those of one
// request in a row sharing CHIAVE_TEMP: the first of them writes the request (a request the
// portal has already given, same ID_STORICO, is updated) with its types, each of them adds
// its town.
//
// A request written again by a later import gets its types and towns anew rather than twice:
// its earlier ones are removed when its first record of this run is written.
// Errors leave as platform::db::DbError; the caller wraps each record in a savepoint.
class RequestImport {
public:
    enum class Outcome {
        Written,
        Skipped, // its client is not among the portal's clients here: nothing written
    };

    explicit RequestImport(platform::db::Transaction &transaction) : m_transaction(transaction) {}

    Outcome import(const platform::exchange::PortalCsvRecord &record);

    // The columns of the requests file that import() reads.
    static QStringList fileColumns();

private:
    platform::db::Transaction &m_transaction;
    qint64 m_lastGroup = -1;
    qint32 m_request = 0;
    QSet<qint32> m_renewed; // requests whose child rows this run has already replaced
};

} // namespace outbound::portal
