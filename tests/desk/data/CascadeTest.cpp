// The programs delete only parent rows (a client, a listing, a request, a magazine); the
// database removes what depends on them and nothing else.

#include "SampleRecords.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

const QStringList kTables{
    QStringLiteral("CLIENTI"),
    QStringLiteral("ANNUNCI_IMMOBILI"),
    QStringLiteral("PHOTOGALLERY"),
    QStringLiteral("VIDEOGALLERY"),
    QStringLiteral("RICHIESTE_EMAIL"),
    QStringLiteral("INVII_RIVISTA"),
    QStringLiteral("APPUNTAMENTI"),
    QStringLiteral("RICHIESTE"),
    QStringLiteral("RICHIESTE_TIP_ANNUNCI"),
    QStringLiteral("RICHIESTE_TIP_IMMOBILI"),
    QStringLiteral("RICHIESTE_COMUNI"),
    QStringLiteral("RIVISTE"),
};

// Two clients with the same records each: two listings (each with two photos, a video, a
// message sent, a place in the magazine's queue and an appointment) and one request (with
// its three lists, a message for each listing and an appointment). One more appointment
// links a listing with the request. A message about client A's listing went to client B's
// request. Both clients' listings are queued for the same magazine; an appointment has no
// links at all.
class CascadeTest : public ::testing::Test {
protected:
    struct Client {
        int id = 0;
        QList<int> listings;
        int request = 0;
    };

    void SetUp() override
    {
        Transaction t(database.db());
        tests::SampleRecords records(t);
        magazine = records.magazine(QStringLiteral("Case & Dintorni"));
        for (Client *c : {&a, &b}) {
            c->id = records.client(c == &a ? QStringLiteral("Rossi") : QStringLiteral("Neri"));
            c->request = records.request(c->id);
            for (int i = 0; i < 2; ++i) {
                const int listing = records.listing(c->id);
                c->listings.append(listing);
                records.photo(listing);
                records.photo(listing);
                records.video(listing);
                records.message(listing, c->request);
                records.queueEntry(magazine, listing);
                records.appointment(listing, QVariant());
            }
            records.appointment(QVariant(), c->request);
            records.appointment(c->listings.first(), c->request);
        }
        records.message(a.listings.first(), b.request);
        records.appointment(QVariant(), QVariant());
        t.commit();
    }

    QMap<QString, int> rowCounts()
    {
        Transaction t(database.db(), TransactionMode::ReadOnly);
        QMap<QString, int> counts;
        for (const QString &table : kTables)
            counts[table] = tests::selectInt(t, QStringLiteral("select count(*) from ") + table);
        return counts;
    }

    void deleteRows(const QString &sql, int id)
    {
        Transaction t(database.db());
        EXPECT_EQ(executeStatement(t, sql, {id}), 1);
        t.commit();
    }

    tests::TestDatabase database;
    int magazine = 0;
    Client a, b;
};

TEST_F(CascadeTest, DeletingAClientRemovesItsListingsRequestsAndAllTheirRows)
{
    const QMap<QString, int> before = rowCounts();
    deleteRows(QStringLiteral("delete from CLIENTI where ID_CLIENTE = ?"), a.id);

    Transaction t(database.db(), TransactionMode::ReadOnly);
    const QString listingsOfA = QStringLiteral("(%1, %2)").arg(a.listings[0]).arg(a.listings[1]);
    // nothing that names client A, its listings or its request is left
    const QStringList leftovers{
        QStringLiteral("select count(*) from ANNUNCI_IMMOBILI where ID_CLIENTE = %1").arg(a.id),
        QStringLiteral("select count(*) from RICHIESTE where ID_CLIENTE = %1").arg(a.id),
    };
    for (const QString &sql : leftovers)
        EXPECT_EQ(tests::selectInt(t, sql), 0) << sql.toStdString();
    for (const QString &table : {QStringLiteral("PHOTOGALLERY"), QStringLiteral("VIDEOGALLERY"),
                                 QStringLiteral("RICHIESTE_EMAIL"), QStringLiteral("INVII_RIVISTA"),
                                 QStringLiteral("APPUNTAMENTI")})
        EXPECT_EQ(tests::selectInt(t, QStringLiteral("select count(*) from %1 where "
                                                     "ID_ANNUNCIO_IMMOBILE in %2")
                                          .arg(table, listingsOfA)),
                  0)
            << table.toStdString();
    for (const QString &table :
         {QStringLiteral("RICHIESTE_TIP_ANNUNCI"), QStringLiteral("RICHIESTE_TIP_IMMOBILI"),
          QStringLiteral("RICHIESTE_COMUNI"), QStringLiteral("RICHIESTE_EMAIL"),
          QStringLiteral("APPUNTAMENTI")})
        EXPECT_EQ(tests::selectInt(t, QStringLiteral("select count(*) from %1 where "
                                                     "ID_RICHIESTA = %2")
                                          .arg(table)
                                          .arg(a.request)),
                  0)
            << table.toStdString();

    // client B keeps everything of its own; the message about A's listing went with it
    const QMap<QString, int> after = rowCounts();
    const QMap<QString, int> expected{
        {QStringLiteral("CLIENTI"), 1},
        {QStringLiteral("ANNUNCI_IMMOBILI"), 2},
        {QStringLiteral("PHOTOGALLERY"), 4},
        {QStringLiteral("VIDEOGALLERY"), 2},
        {QStringLiteral("RICHIESTE_EMAIL"), 2},
        {QStringLiteral("INVII_RIVISTA"), 2},
        {QStringLiteral("APPUNTAMENTI"), 4 + 1}, // B's four and the one without links
        {QStringLiteral("RICHIESTE"), 1},
        {QStringLiteral("RICHIESTE_TIP_ANNUNCI"), 1},
        {QStringLiteral("RICHIESTE_TIP_IMMOBILI"), 1},
        {QStringLiteral("RICHIESTE_COMUNI"), 1},
        {QStringLiteral("RIVISTE"), 1},
    };
    EXPECT_EQ(after, expected);
    EXPECT_EQ(before[QStringLiteral("RICHIESTE_EMAIL")], 5);
}

struct ParentDeletion {
    const char *name;
    const char *statement;
    // rows removed from each table, out of the fixture's
    QMap<QString, int> removed;
};

void PrintTo(const ParentDeletion &c, std::ostream *os)
{
    *os << c.name;
}

class ParentDeletionTest : public CascadeTest,
                           public ::testing::WithParamInterface<ParentDeletion> {};

TEST_P(ParentDeletionTest, RemovesOnlyTheRowsOfThatParent)
{
    const ParentDeletion &c = GetParam();
    const QMap<QString, int> before = rowCounts();
    const QString statement = QString::fromLatin1(c.statement);
    const int id = statement.contains(QLatin1String("RIVISTE"))     ? magazine
                   : statement.contains(QLatin1String("RICHIESTE")) ? a.request
                                                                    : a.listings.first();
    deleteRows(statement, id);

    const QMap<QString, int> after = rowCounts();
    for (const QString &table : kTables)
        EXPECT_EQ(before[table] - after[table], c.removed.value(table)) << table.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Schema, ParentDeletionTest,
    ::testing::Values(
        // the first listing of A: its photos, video, queue entry, its own appointment and
        // the one shared with the request, its message to A's request and the one to B's
        ParentDeletion{"Listing",
                       "delete from ANNUNCI_IMMOBILI where ID_ANNUNCIO_IMMOBILE = ?",
                       {{QStringLiteral("ANNUNCI_IMMOBILI"), 1},
                        {QStringLiteral("PHOTOGALLERY"), 2},
                        {QStringLiteral("VIDEOGALLERY"), 1},
                        {QStringLiteral("INVII_RIVISTA"), 1},
                        {QStringLiteral("APPUNTAMENTI"), 2},
                        {QStringLiteral("RICHIESTE_EMAIL"), 2}}},
        // A's request: its lists, its two messages, its own appointment and the shared one
        ParentDeletion{"Request",
                       "delete from RICHIESTE where ID_RICHIESTA = ?",
                       {{QStringLiteral("RICHIESTE"), 1},
                        {QStringLiteral("RICHIESTE_TIP_ANNUNCI"), 1},
                        {QStringLiteral("RICHIESTE_TIP_IMMOBILI"), 1},
                        {QStringLiteral("RICHIESTE_COMUNI"), 1},
                        {QStringLiteral("RICHIESTE_EMAIL"), 2},
                        {QStringLiteral("APPUNTAMENTI"), 2}}},
        // the magazine: its whole queue, and no listing
        ParentDeletion{"Magazine",
                       "delete from RIVISTE where ID = ?",
                       {{QStringLiteral("RIVISTE"), 1}, {QStringLiteral("INVII_RIVISTA"), 4}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
