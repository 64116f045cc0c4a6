/*
 * Each helper opens its own transaction on the test database. Writes, whether through ClientStore
 * or a raw statement, are committed before the helper returns, and reads use a read-only
 * transaction. So every value a helper hands back is already visible to the next transaction that
 * a test or a form starts.
 */
#include "tests/desk/clients/ClientFixture.h"

#include "desk/clients/ClientStore.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace tests {

using desk::clients::ClientRecord;
using desk::clients::ClientStore;
using platform::db::Transaction;

int ClientFixture::addClient(const ClientRecord &client)
{
    Transaction t(m_db.db());
    const int id = ClientStore(t).insert(client);
    t.commit();
    return id;
}

int ClientFixture::addClient(const QString &descr, const QString &phone1, const QString &email)
{
    ClientRecord client;
    client.descr = descr;
    client.telefono1 = phone1;
    client.email = email;
    return addClient(client);
}

std::optional<ClientRecord> ClientFixture::storedClient(int clientId)
{
    Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
    std::optional<ClientRecord> client = ClientStore(t).load(clientId);
    t.commit();
    return client;
}

int ClientFixture::clientCount()
{
    Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
    const int count =
        platform::db::selectValue(t, QStringLiteral("select count(*) from CLIENTI")).toInt();
    t.commit();
    return count;
}

void ClientFixture::execute(const QString &sql)
{
    Transaction t(m_db.db());
    platform::db::executeStatement(t, sql);
    t.commit();
}

} // namespace tests
