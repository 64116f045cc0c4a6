// The in-memory matching against the database itself, on a seeded agency of awkward values:
// every row's match list in the tables (whole fills, match views and single-row refreshes)
// must equal, in set and order, what the matching statement returns when the database reads
// both records from their stored columns and does its own trimming and null handling. The
// two paths share the data and nothing else. The statements on values not saved yet (the
// editors' "Mostra Incroci") must return the same from the raw stored values bound.
#include "tests/desk/data/AwkwardAgency.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/support/TestDatabase.h"

#include "desk/data/ListingMatchQuery.h"
#include "desk/data/MemTable.h"
#include "desk/data/MemTableView.h"
#include "desk/data/RequestMatchQuery.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <QHash>

using desk::data::ListingCriteria;
using desk::data::ListingMatchQuery;
using desk::data::MemTable;
using desk::data::MemTableView;
using desk::data::RequestCriteria;
using desk::data::RequestMatchQuery;
using platform::db::Query;
using platform::db::Transaction;

namespace {

// Sizes passed to AwkwardAgency::write and checked against the opened tables.
constexpr int kListings = 1500;
constexpr int kRequests = 1500;

// These helpers turn SQL NULL into an empty optional, so an absent value stays distinct from zero
// or empty text.
std::optional<double> number(const Query &q, int c)
{
    return q.isNull(c) ? std::nullopt : std::optional<double>(q.asDouble(c));
}

std::optional<int> whole(const Query &q, int c)
{
    return q.isNull(c) ? std::nullopt : std::optional<int>(q.asInt(c));
}

std::optional<QString> text(const Query &q, int c)
{
    return q.isNull(c) ? std::nullopt : std::optional<QString>(q.asText(c));
}

// The stored values as they are, nothing trimmed or rounded.
QHash<int, ListingCriteria> storedListings(Transaction &t)
{
    // No filter on ELIMINATO, so inactive listings are read too, with the flag left raw for the
    // statement to judge.
    QHash<int, ListingCriteria> out;
    Query q(t, QStringLiteral("select ID_ANNUNCIO_IMMOBILE, ID_COMUNE, ID_TIPOLOGIA_ANNUNCIO, "
                              "ID_TIPOLOGIA_IMMOBILE, PREZZO, MQ, NR_LOCALI, NR_SERVIZI, "
                              "NR_CAMERE, LOCALITA, BOX_AUTO, BALCONE, TERRAZZO, CANTINA, "
                              "GIARDINO, CONDIZIONI, ASCENSORE, CONDIZIONATORE, ELIMINATO "
                              "from ANNUNCI_IMMOBILI"));
    q.execute();
    while (q.next()) {
        ListingCriteria l;
        l.id = q.asInt(0);
        l.townId = q.asInt(1);
        l.listingTypeId = q.asInt(2);
        l.propertyTypeId = q.asInt(3);
        l.price = number(q, 4);
        l.area = number(q, 5);
        l.rooms = number(q, 6);
        l.bathrooms = number(q, 7);
        l.bedrooms = whole(q, 8);
        l.locality = text(q, 9);
        l.garage = text(q, 10);
        l.balcony = text(q, 11);
        l.terrace = text(q, 12);
        l.cellar = text(q, 13);
        l.garden = text(q, 14);
        l.condition = text(q, 15);
        l.lift = text(q, 16);
        l.airConditioning = text(q, 17);
        l.inactive = text(q, 18);
        out.insert(l.id, l);
    }
    return out;
}

QHash<int, RequestCriteria> storedRequests(Transaction &t)
{
    QHash<int, RequestCriteria> out;
    Query q(t, QStringLiteral("select ID_RICHIESTA, PREZZO_MIN, PREZZO_MAX, MQ_MIN, MQ_MAX, "
                              "NR_LOCALI_MIN, NR_LOCALI_MAX, NR_SERVIZI_MIN, NR_SERVIZI_MAX, "
                              "NR_CAMERE_MIN, NR_CAMERE_MAX, LOCALITA, BOX_AUTO, BALCONE, "
                              "TERRAZZO, CANTINA, GIARDINO, SPAZIO_APERTO, CONDIZIONI, "
                              "ASCENSORE, CONDIZIONATORE from RICHIESTE"));
    q.execute();
    while (q.next()) {
        RequestCriteria r;
        // c moves through the columns in select order, so a column added to the select must be
        // read at the same position.
        int c = 0;
        r.id = q.asInt(c++);
        r.priceMin = number(q, c++);
        r.priceMax = number(q, c++);
        r.areaMin = number(q, c++);
        r.areaMax = number(q, c++);
        r.roomsMin = whole(q, c++);
        r.roomsMax = whole(q, c++);
        r.bathroomsMin = whole(q, c++);
        r.bathroomsMax = whole(q, c++);
        r.bedroomsMin = whole(q, c++);
        r.bedroomsMax = whole(q, c++);
        r.locality = text(q, c++);
        r.garage = text(q, c++);
        r.balcony = text(q, c++);
        r.terrace = text(q, c++);
        r.cellar = text(q, c++);
        r.garden = text(q, c++);
        r.openSpace = text(q, c++);
        r.condition = text(q, c++);
        r.lift = text(q, c++);
        r.airConditioning = text(q, c++);
        out.insert(r.id, r);
    }
    // Reads (request ID, member ID) pairs from a child table and appends each member to the list
    // chosen by pointer-to-member; rows with a null in either column, or whose request was not
    // read above, are skipped, and members keep the order the database returns them in.
    const auto lists = [&](const char *sql, QList<int> RequestCriteria::*list) {
        Query l(t, QString::fromLatin1(sql));
        l.execute();
        while (l.next())
            if (!l.isNull(0) && !l.isNull(1) && out.contains(l.asInt(0)))
                (out[l.asInt(0)].*list).append(l.asInt(1));
    };
    lists("select ID_RICHIESTA, ID_COMUNE from RICHIESTE_COMUNI", &RequestCriteria::townIds);
    lists("select ID_RICHIESTA, ID_TIP_ANNUNCIO from RICHIESTE_TIP_ANNUNCI",
          &RequestCriteria::listingTypeIds);
    lists("select ID_RICHIESTA, ID_TIP_IMMOBILE from RICHIESTE_TIP_IMMOBILI",
          &RequestCriteria::propertyTypeIds);
    return out;
}

// The statistics statements of one record.
std::pair<QVariant, int> statisticsOf(Transaction &t, const char *key, const char *other, int id)
{
    // Latest DATA_ORA among the sent-mail rows of the record; a null QVariant when it has none.
    const QVariant last = platform::db::selectValue(
        t,
        QStringLiteral("select max(DATA_ORA) from RICHIESTE_EMAIL where %1=?")
            .arg(QString::fromLatin1(key)),
        {id});
    // Distinct counterparts the record was sent with: a listing sent three times to requests 4, 4
    // and 9 counts 2.
    const int count =
        platform::db::selectValue(t,
                                  QStringLiteral("select count(distinct %1) from "
                                                 "RICHIESTE_EMAIL where %2=?")
                                      .arg(QString::fromLatin1(other), QString::fromLatin1(key)),
                                  {id})
            .toInt();
    return {last, count};
}

// One record's statement on stored values; its text is the same for every record, so it is
// prepared once and run with each record's ID.
class StoredStatement {
public:
    // The ID bind's name comes from the statement's first bind, which for a stored statement is
    // its only bind.
    StoredStatement(Transaction &t, const desk::data::MatchStatement &statement)
        : m_query(t, statement.sql()), m_id(statement.binds.first().name)
    {
    }
    QList<int> run(int id)
    {
        // Each call rebinds the ID, replacing the last one, before executing the same prepared
        // query.
        m_query.bindBigInt(m_id, id);
        m_query.execute();
        QList<int> ids;
        while (m_query.next())
            ids.append(m_query.asInt(0));
        return ids;
    }

private:
    Query m_query;
    QString m_id;
};

QList<QVariant> rowValues(const MemTable &table, int id)
{
    QList<QVariant> values;
    // When the record is missing, findRecord gives a negative row, the loop never runs and the
    // list is empty.
    const int row = table.findRecord(id);
    for (int c = 0; row >= 0 && c < table.columns().size(); ++c)
        values.append(table.value(row, c));
    return values;
}

class MatchOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The agency is written and committed in its own transaction so that the module's reads
        // and the read-only transactions below see it.
        Transaction t(m_db.db());
        m_agency = tests::AwkwardAgency::write(t, 20240315, {kListings, kRequests, kListings / 2});
        t.commit();
    }

    tests::TestDatabase m_db;
    tests::AwkwardAgency m_agency;
};

} // namespace

TEST_F(MatchOracle, ListingRowsMatchTheDatabaseReadingStoredValues)
{
    // The module under test reads the same database through its own code path.
    desk::data::TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    MemTable &annunci = module.memTableAnnunci();
    // Opening fills the table with every listing and its matches.
    annunci.open();
    ASSERT_EQ(annunci.recordCount(), kListings);

    // The oracle's reads happen in one read-only transaction.
    Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
    const QHash<int, ListingCriteria> stored = storedListings(t);
    StoredStatement statement(t, ListingMatchQuery::buildStored(0));
    int matched = 0;
    for (int row = 0; row < annunci.recordCount(); ++row) {
        const int id = annunci.recordId(row);
        SCOPED_TRACE(id);
        // The database's list is the expected one; the table's must equal it in set and order.
        const QList<int> expected = statement.run(id);
        ASSERT_EQ(annunci.matchIds(row), expected);
        // Counts listings with at least one match, for the bounds checked after the loop.
        matched += expected.isEmpty() ? 0 : 1;

        const auto [last, count] = statisticsOf(t, "ID_ANNUNCIO_IMMOBILE", "ID_RICHIESTA", id);
        // The table's send statistics must agree with the mail log, count and latest time alike.
        EXPECT_EQ(annunci.value(row, QStringLiteral("N_INVII")).toInt(), count);
        EXPECT_EQ(annunci.value(row, QStringLiteral("DATA_ULT_INVIO")), last);

        // Only every tenth row (0, 10, 20, ...) gets the heavier checks below.
        if (row % 10 == 0) {
            // The statement on given values, bound raw, finds the same requests.
            EXPECT_EQ(ListingMatchQuery::build(stored[id]).run(t), expected);
            // A refresh of an unchanged record leaves its row as it was.
            const QList<QVariant> before = rowValues(annunci, id);
            // The whole row, every column, is compared before and after the refresh, along with
            // its matches.
            module.RefreshListingRow(id);
            EXPECT_EQ(rowValues(annunci, id), before);
            EXPECT_EQ(annunci.matchIds(annunci.findRecord(id)), expected);
        }
    }
    // The data must exercise the rules: many listings with matches, many without.
    EXPECT_GT(matched, kListings / 10);
    EXPECT_LT(matched, kListings * 9 / 10);

    // A match view computes its rows' matches as the full list does.
    QList<int> some;
    // Every seventh ID; for 1500 IDs that is indices 0, 7, ..., 1498, 215 in all.
    for (int i = 0; i < m_agency.listingIds.size(); i += 7)
        some.append(m_agency.listingIds[i]);
    // The view limits the table to the chosen records, so the row count must equal the number of
    // IDs.
    annunci.showView(MemTableView::ofRecords(some));
    ASSERT_EQ(annunci.recordCount(), some.size());
    for (int row = 0; row < annunci.recordCount(); ++row) {
        SCOPED_TRACE(annunci.recordId(row));
        // Matches in the view must be the stored statement's for the same ID.
        ASSERT_EQ(annunci.matchIds(row), statement.run(annunci.recordId(row)));
    }
}

TEST_F(MatchOracle, RequestRowsMatchTheDatabaseReadingStoredValuesInPriceOrder)
{
    desk::data::TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    MemTable &richieste = module.memTableRichieste();
    // Opening fills the table with every request and its matches.
    richieste.open();
    ASSERT_EQ(richieste.recordCount(), kRequests);

    Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
    const QHash<int, RequestCriteria> stored = storedRequests(t);
    // One prepared statement, rebound for each request ID.
    StoredStatement statement(t, RequestMatchQuery::buildStored(0));
    int matched = 0;
    for (int row = 0; row < richieste.recordCount(); ++row) {
        const int id = richieste.recordId(row);
        SCOPED_TRACE(id);
        // By price, listings without one first, equal prices by listing ID.
        const QList<int> expected = statement.run(id);
        ASSERT_EQ(richieste.matchIds(row), expected);
        matched += expected.isEmpty() ? 0 : 1;

        // Here the key is the request and the distinct counterparts are listings.
        const auto [last, count] = statisticsOf(t, "ID_RICHIESTA", "ID_ANNUNCIO_IMMOBILE", id);
        EXPECT_EQ(richieste.value(row, QStringLiteral("N_INVII")).toInt(), count);
        EXPECT_EQ(richieste.value(row, QStringLiteral("DATA_ULT_INVIO")), last);

        if (row % 10 == 0) {
            // Both forms of the statement on given values, the default and Lists::Given, which
            // binds every list ID, must find the same listings as the stored one.
            EXPECT_EQ(RequestMatchQuery::build(stored[id]).run(t), expected);
            EXPECT_EQ(RequestMatchQuery::build(stored[id], RequestMatchQuery::Lists::Given).run(t),
                      expected);
            const QList<QVariant> before = rowValues(richieste, id);
            // Refreshing an unchanged request must leave its row and its match list as they were.
            module.RefreshRequestRow(id);
            EXPECT_EQ(rowValues(richieste, id), before);
            EXPECT_EQ(richieste.matchIds(richieste.findRecord(id)), expected);
        }
    }
    // At least 150 and at most 1349 requests must have matches.
    EXPECT_GT(matched, kRequests / 10);
    EXPECT_LT(matched, kRequests * 9 / 10);

    QList<int> some;
    // Same sampling as for listings, one request ID in seven.
    for (int i = 0; i < m_agency.requestIds.size(); i += 7)
        some.append(m_agency.requestIds[i]);
    richieste.showView(MemTableView::ofRecords(some));
    ASSERT_EQ(richieste.recordCount(), some.size());
    for (int row = 0; row < richieste.recordCount(); ++row) {
        SCOPED_TRACE(richieste.recordId(row));
        // Rows in the view must carry the same matches, in price order, as the stored statement
        // gives.
        ASSERT_EQ(richieste.matchIds(row), statement.run(richieste.recordId(row)));
    }
}
