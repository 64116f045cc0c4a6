#pragma once

#include <QStringList>

namespace platform::db {
class Transaction;
}
namespace platform::exchange {
class PortalCsvRecord;
}

namespace outbound::portal {

// The clients of the portal's clients file into CLIENTI, on the caller's transaction: a
// client the portal has already given (same ID_STORICO) is updated, any other added with a
// new key from GEN_CLIENTI_ID. Texts are cut to the columns; FAX and the SMS phone choice of
// an existing client stay as they are. Errors leave as platform::db::DbError.
class ClientImport {
public:
    explicit ClientImport(platform::db::Transaction &transaction) : m_transaction(transaction) {}

    void import(const platform::exchange::PortalCsvRecord &client);

    // The columns of the clients file that import() reads.
    static QStringList fileColumns();

private:
    platform::db::Transaction &m_transaction;
};

} // namespace outbound::portal
