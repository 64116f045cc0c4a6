/*
 * Checks ClientStore against the real database through ClientFixture. Inserts take consecutive
 * keys and every field comes back equal. The owner flag and the SMS phone are stored as codes.
 * Update reports a vanished row by returning false. An insert that a trigger makes fail throws
 * DbError while the same transaction goes on. Each read-back uses a fresh transaction, so it sees
 * only what was committed.
 */
#include "desk/clients/ClientStore.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/clients/ClientFixture.h"

namespace {

using desk::clients::ClientRecord;
using desk::clients::ClientStore;
using platform::db::Transaction;

class ClientStoreTest : public tests::ClientFixture {};

// Fills every field with text that exercises quotes, accents, CR LF, percent and underscore. The
// e-mail is 111 'n' plus the 17 characters of the domain, 128 in all, which the first test asserts
// before storing.
ClientRecord fullClient()
{
    ClientRecord c;
    c.descr = QStringLiteral("D'ANGELO NICOLÒ");
    c.telefono1 = QStringLiteral("+39 (0)55-123 456");
    c.telefono2 = QStringLiteral("333 1234567");
    c.telefono3 = QStringLiteral("-");
    c.telXSms = 2;
    c.fax = QStringLiteral("055 654321");
    c.email = QString(111, QLatin1Char('n')) + QStringLiteral("@esempio-città.it");
    c.sitoWeb = QStringLiteral("www.esempio.it");
    c.indirizzo = QStringLiteral("Via dell'Orto, 5");
    c.cap = QStringLiteral("50100");
    c.citta = QStringLiteral("Firenze");
    c.prov = QStringLiteral("FI");
    c.partitaIva = QStringLiteral("01234567890");
    c.codiceFiscale = QStringLiteral("DNGNCL80A01D612X");
    c.referente = QStringLiteral("Sig.ra Bianchi");
    c.note = QStringLiteral("Prima riga\r\nSeconda riga: 100% _sicuro_ €");
    c.proprietario = true;
    return c;
}

TEST_F(ClientStoreTest, InsertTakesTheGeneratorKeyAndEveryFieldRoundTrips)
{
    const ClientRecord client = fullClient();
    ASSERT_EQ(client.email.size(), 128);
    const int first = addClient(client);
    const int second = addClient(QStringLiteral("ALTRO"), QStringLiteral("1"));
    EXPECT_GT(first, 0);
    // Two inserts in a row take keys that differ by exactly one.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(storedClient(first), client);
}

TEST_F(ClientStoreTest, OwnerFlagAndSmsPhoneAreStoredAsCodes)
{
    ClientRecord client = fullClient();
    client.proprietario = false;
    client.telXSms = 0;
    const int id = addClient(client);
    Transaction t(m_db.db());
    // The two columns are concatenated: proprietario false is stored as N and telXSms 0 as the
    // digit 0, giving 'N0'.
    EXPECT_EQ(platform::db::selectValue(
                  t,
                  QStringLiteral("select PROPRIETARIO||TEL_X_SMS from CLIENTI where "
                                 "ID_CLIENTE=?"),
                  {id})
                  .toString(),
              QStringLiteral("N0"));
}

TEST_F(ClientStoreTest, UpdateRewritesTheRowAndTellsWhenItIsGone)
{
    const int id = addClient(QStringLiteral("ROSSI"), QStringLiteral("049 1"));
    ClientRecord changed = fullClient();
    {
        Transaction t(m_db.db());
        EXPECT_TRUE(ClientStore(t).update(id, changed));
        t.commit();
    }
    EXPECT_EQ(storedClient(id), changed);

    // The row is removed outside ClientStore, so update meets an ID with no row and must return
    // false.
    execute(QStringLiteral("delete from CLIENTI where ID_CLIENTE=%1").arg(id));
    Transaction t(m_db.db());
    EXPECT_FALSE(ClientStore(t).update(id, changed));
    t.commit();
    EXPECT_EQ(clientCount(), 0);
    EXPECT_FALSE(storedClient(id).has_value());
}

TEST_F(ClientStoreTest, FailedInsertLeavesTheTransactionClean)
{
    execute(QStringLiteral("create exception ZELK_TEST_GUASTO 'guasto simulato'"));
    // The trigger raises the exception only for DESCR 'GUASTO', so only the first insert below
    // fails.
    execute(QStringLiteral("create trigger CLIENTI_GUASTO for CLIENTI after insert as begin "
                           "if (NEW.DESCR = 'GUASTO') then exception ZELK_TEST_GUASTO; end"));
    Transaction t(m_db.db());
    ClientStore store(t);
    ClientRecord broken;
    broken.descr = QStringLiteral("GUASTO");
    EXPECT_THROW(store.insert(broken), platform::db::DbError);
    // The same transaction goes on and commits only what came after.
    const int id = store.insert(fullClient());
    t.commit();
    EXPECT_EQ(clientCount(), 1);
    EXPECT_TRUE(storedClient(id).has_value());
}

} // namespace
