#include "desk/data/MatchDataLoader.h"

#include "platform/db/IdList.h"
#include "platform/db/Query.h"

#include <algorithm>

namespace desk::data {

using platform::db::Query;
using platform::db::Transaction;

namespace {

std::optional<double> optionalDouble(const Query &q, int column)
{
    if (q.isNull(column))
        return std::nullopt;
    return q.asDouble(column);
}

std::optional<int> optionalInt(const Query &q, int column)
{
    if (q.isNull(column))
        return std::nullopt;
    return q.asInt(column);
}

std::optional<QString> optionalText(const Query &q, int column)
{
    if (q.isNull(column))
        return std::nullopt;
    return q.asText(column);
}

QString prefixed(const QString &alias, const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns)
        out << alias + c;
    return out.join(QStringLiteral(", "));
}

// "(COL in (?, ...) or COL in (...))" for any number of values, their binds appended.
QString anyOf(const QString &column, const QList<int> &values, QVariantList &binds)
{
    QStringList lists;
    platform::db::forEachIdChunk(values, [&](const QList<int> &chunk) {
        lists << QStringLiteral("%1 in (%2)")
                     .arg(column, platform::db::placeholders(int(chunk.size())));
        for (int v : chunk)
            binds << v;
    });
    return u'(' + lists.join(QStringLiteral(" or ")) + u')';
}

QList<int> distinct(QList<int> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// One of the three lists, from its (ID_RICHIESTA, value) rows, or (ID_RICHIESTA, value,
// reference key, name) rows when the statement joins the reference table. A value that names
// no reference row stays in the list (the matching reads the list alone) but not in the
// names (the summaries join the reference table).
struct ListSource {
    QString plain;  // select ID_RICHIESTA, <value> from <list table> L
    QString joined; // the same with "left join" of the reference table and its key and name
    QString names;  // select <key>, <name> from <reference table>
};

void readList(Transaction &t, const ListSource &source, const QList<int> *ids, bool withNames,
              QHash<int, MatchDataLoader::RequestLists> &lists,
              QList<int> MatchDataLoader::RequestLists::*values,
              QStringList MatchDataLoader::RequestLists::*texts)
{
    // For a whole table the names are read once from the reference table, which costs much
    // less than joining it row by row; for a few requests the join costs less.
    QHash<int, QString> names;
    const bool byHash = withNames && !ids;
    if (byHash) {
        Query q(t, source.names);
        q.execute();
        while (q.next())
            names.insert(q.asInt(0), q.asText(1));
    }
    const bool joined = withNames && ids;
    MatchDataLoader::forEachRow(
        t, joined ? source.joined : source.plain, QStringLiteral("L.ID_RICHIESTA"), ids,
        [&](const Query &q) {
            if (q.isNull(0) || q.isNull(1))
                return; // neither the matching nor the summaries can see such a row
            MatchDataLoader::RequestLists &l = lists[q.asInt(0)];
            const int value = q.asInt(1);
            (l.*values).append(value);
            if (joined) {
                if (!q.isNull(2))
                    (l.*texts).append(q.asText(3));
            } else if (byHash) {
                const auto it = names.constFind(value);
                if (it != names.constEnd())
                    (l.*texts).append(*it);
            }
        });
}

SendStatistics readSends(const Query &q, int first)
{
    SendStatistics s;
    s.lastSent = q.isNull(first) ? QDateTime() : q.asTimestamp(first);
    s.recipients = q.asInt(first + 1);
    return s;
}

QHash<int, SendStatistics> sendsBy(Transaction &t, const QString &key, const QString &other)
{
    QHash<int, SendStatistics> out;
    Query q(t, QStringLiteral("select %1, max(DATA_ORA), count(distinct %2) from "
                              "RICHIESTE_EMAIL group by %1")
                   .arg(key, other));
    q.execute();
    while (q.next())
        out.insert(q.asInt(0), readSends(q, 1));
    return out;
}

SendStatistics sendsOf(Transaction &t, const QString &key, const QString &other, int id)
{
    Query q(t, QStringLiteral("select max(DATA_ORA), count(distinct %2) from RICHIESTE_EMAIL "
                              "where %1=?")
                   .arg(key, other));
    q.bindInt(0, id);
    q.execute();
    return q.next() ? readSends(q, 0) : SendStatistics{};
}

} // namespace

void MatchDataLoader::forEachRow(Transaction &t, const QString &sql, const QString &idColumn,
                                 const QList<int> *ids,
                                 const std::function<void(const Query &)> &row)
{
    if (!ids) {
        Query q(t, sql);
        q.execute();
        while (q.next())
            row(q);
        return;
    }
    if (ids->isEmpty())
        return;
    // Short IN lists: the engine plans a long one much more slowly than several short ones.
    // The last chunk repeats its last ID up to the full length, so that one prepared
    // statement serves every chunk (a repeated ID selects nothing twice).
    constexpr int kChunk = 100;
    const int width = int(std::min<qsizetype>(kChunk, ids->size()));
    Query q(
        t,
        sql + QStringLiteral(" where %1 in (%2)").arg(idColumn, platform::db::placeholders(width)));
    for (qsizetype at = 0; at < ids->size(); at += width) {
        for (int i = 0; i < width; ++i)
            q.bindInt(i, ids->at(std::min(at + i, ids->size() - 1)));
        q.execute();
        while (q.next())
            row(q);
    }
}

QString MatchDataLoader::listingColumns(const QString &alias)
{
    return prefixed(
        alias, {QStringLiteral("ID_ANNUNCIO_IMMOBILE"), QStringLiteral("ID_COMUNE"),
                QStringLiteral("ID_TIPOLOGIA_ANNUNCIO"), QStringLiteral("ID_TIPOLOGIA_IMMOBILE"),
                QStringLiteral("PREZZO"), QStringLiteral("MQ"), QStringLiteral("NR_LOCALI"),
                QStringLiteral("NR_SERVIZI"), QStringLiteral("NR_CAMERE"),
                QStringLiteral("LOCALITA"), QStringLiteral("BOX_AUTO"), QStringLiteral("BALCONE"),
                QStringLiteral("TERRAZZO"), QStringLiteral("CANTINA"), QStringLiteral("GIARDINO"),
                QStringLiteral("CONDIZIONI"), QStringLiteral("ASCENSORE"),
                QStringLiteral("CONDIZIONATORE"), QStringLiteral("ELIMINATO")});
}

ListingCriteria MatchDataLoader::readListing(const Query &q, int first)
{
    ListingCriteria l;
    int c = first;
    l.id = q.asInt(c++);
    l.townId = q.asInt(c++);
    l.listingTypeId = q.asInt(c++);
    l.propertyTypeId = q.asInt(c++);
    l.price = optionalDouble(q, c++);
    l.area = optionalDouble(q, c++);
    l.rooms = optionalDouble(q, c++);
    l.bathrooms = optionalDouble(q, c++);
    l.bedrooms = optionalInt(q, c++);
    l.locality = optionalText(q, c++);
    l.garage = optionalText(q, c++);
    l.balcony = optionalText(q, c++);
    l.terrace = optionalText(q, c++);
    l.cellar = optionalText(q, c++);
    l.garden = optionalText(q, c++);
    l.condition = optionalText(q, c++);
    l.lift = optionalText(q, c++);
    l.airConditioning = optionalText(q, c++);
    l.inactive = optionalText(q, c++);
    return l;
}

QString MatchDataLoader::requestColumns(const QString &alias)
{
    return prefixed(alias, {QStringLiteral("ID_RICHIESTA"),   QStringLiteral("PREZZO_MIN"),
                            QStringLiteral("PREZZO_MAX"),     QStringLiteral("MQ_MIN"),
                            QStringLiteral("MQ_MAX"),         QStringLiteral("NR_LOCALI_MIN"),
                            QStringLiteral("NR_LOCALI_MAX"),  QStringLiteral("NR_SERVIZI_MIN"),
                            QStringLiteral("NR_SERVIZI_MAX"), QStringLiteral("NR_CAMERE_MIN"),
                            QStringLiteral("NR_CAMERE_MAX"),  QStringLiteral("LOCALITA"),
                            QStringLiteral("BOX_AUTO"),       QStringLiteral("BALCONE"),
                            QStringLiteral("TERRAZZO"),       QStringLiteral("CANTINA"),
                            QStringLiteral("GIARDINO"),       QStringLiteral("SPAZIO_APERTO"),
                            QStringLiteral("CONDIZIONI"),     QStringLiteral("ASCENSORE"),
                            QStringLiteral("CONDIZIONATORE")});
}

RequestCriteria MatchDataLoader::readRequest(const Query &q, int first)
{
    RequestCriteria r;
    int c = first;
    r.id = q.asInt(c++);
    r.priceMin = optionalDouble(q, c++);
    r.priceMax = optionalDouble(q, c++);
    r.areaMin = optionalDouble(q, c++);
    r.areaMax = optionalDouble(q, c++);
    r.roomsMin = optionalInt(q, c++);
    r.roomsMax = optionalInt(q, c++);
    r.bathroomsMin = optionalInt(q, c++);
    r.bathroomsMax = optionalInt(q, c++);
    r.bedroomsMin = optionalInt(q, c++);
    r.bedroomsMax = optionalInt(q, c++);
    r.locality = optionalText(q, c++);
    r.garage = optionalText(q, c++);
    r.balcony = optionalText(q, c++);
    r.terrace = optionalText(q, c++);
    r.cellar = optionalText(q, c++);
    r.garden = optionalText(q, c++);
    r.openSpace = optionalText(q, c++);
    r.condition = optionalText(q, c++);
    r.lift = optionalText(q, c++);
    r.airConditioning = optionalText(q, c++);
    return r;
}

QHash<int, MatchDataLoader::RequestLists>
MatchDataLoader::requestLists(Transaction &t, const QList<int> *ids, bool withNames)
{
    // No order clause: the rows of one request come in the order of the table, as its own
    // detail statement would return them.
    QHash<int, RequestLists> lists;
    readList(t,
             {QStringLiteral("select L.ID_RICHIESTA, L.ID_COMUNE from RICHIESTE_COMUNI L"),
              QStringLiteral("select L.ID_RICHIESTA, L.ID_COMUNE, CO.ID_COMUNE, CO.NOME "
                             "from RICHIESTE_COMUNI L "
                             "left join COMUNI CO on CO.ID_COMUNE=L.ID_COMUNE"),
              QStringLiteral("select ID_COMUNE, NOME from COMUNI")},
             ids, withNames, lists, &RequestLists::townIds, &RequestLists::townNames);
    readList(t,
             {QStringLiteral("select L.ID_RICHIESTA, L.ID_TIP_ANNUNCIO "
                             "from RICHIESTE_TIP_ANNUNCI L"),
              QStringLiteral("select L.ID_RICHIESTA, L.ID_TIP_ANNUNCIO, "
                             "TA.ID_TIPOLOGIA_ANNUNCIO, TA.DESCRIZIONE "
                             "from RICHIESTE_TIP_ANNUNCI L left join TIPOLOGIE_ANNUNCI TA "
                             "on TA.ID_TIPOLOGIA_ANNUNCIO=L.ID_TIP_ANNUNCIO"),
              QStringLiteral("select ID_TIPOLOGIA_ANNUNCIO, DESCRIZIONE from TIPOLOGIE_ANNUNCI")},
             ids, withNames, lists, &RequestLists::listingTypeIds, &RequestLists::listingTypeNames);
    readList(t,
             {QStringLiteral("select L.ID_RICHIESTA, L.ID_TIP_IMMOBILE "
                             "from RICHIESTE_TIP_IMMOBILI L"),
              QStringLiteral("select L.ID_RICHIESTA, L.ID_TIP_IMMOBILE, "
                             "TI.ID_TIPOLOGIA_IMMOBILE, TI.DESCRIZIONE_PLURALE "
                             "from RICHIESTE_TIP_IMMOBILI L left join TIPOLOGIE_IMMOBILI TI "
                             "on TI.ID_TIPOLOGIA_IMMOBILE=L.ID_TIP_IMMOBILE"),
              QStringLiteral("select ID_TIPOLOGIA_IMMOBILE, DESCRIZIONE_PLURALE "
                             "from TIPOLOGIE_IMMOBILI")},
             ids, withNames, lists, &RequestLists::propertyTypeIds,
             &RequestLists::propertyTypeNames);
    return lists;
}

std::vector<RequestCriteria> MatchDataLoader::allRequests(Transaction &t)
{
    std::vector<RequestCriteria> requests;
    Query q(t,
            QStringLiteral("select %1 from RICHIESTE R").arg(requestColumns(QStringLiteral("R."))));
    q.execute();
    while (q.next())
        requests.push_back(readRequest(q, 0));
    QHash<int, RequestLists> lists = requestLists(t, nullptr, false);
    for (RequestCriteria &r : requests) {
        auto it = lists.find(r.id);
        if (it == lists.end())
            continue;
        r.townIds = std::move(it->townIds);
        r.listingTypeIds = std::move(it->listingTypeIds);
        r.propertyTypeIds = std::move(it->propertyTypeIds);
    }
    return requests;
}

std::vector<RequestCriteria> MatchDataLoader::requestsWanting(Transaction &t, int townId,
                                                              int listingTypeId, int propertyTypeId)
{
    // Driven by the requests of the town (an index on RICHIESTE_COMUNI.ID_COMUNE), the types
    // tested before the request row is read, so that one refresh reads few rows. "+0" keeps
    // the engine from also scanning the index of the types for every candidate (half the
    // table shares a listing type).
    Query q(t, QStringLiteral("select %1 from RICHIESTE_COMUNI RC "
                              "join RICHIESTE R on R.ID_RICHIESTA=RC.ID_RICHIESTA "
                              "where RC.ID_COMUNE=? "
                              "and exists (select 1 from RICHIESTE_TIP_IMMOBILI RI where "
                              "RI.ID_RICHIESTA=RC.ID_RICHIESTA and RI.ID_TIP_IMMOBILE+0=?) "
                              "and exists (select 1 from RICHIESTE_TIP_ANNUNCI RA where "
                              "RA.ID_RICHIESTA=RC.ID_RICHIESTA and RA.ID_TIP_ANNUNCIO+0=?)")
                   .arg(requestColumns(QStringLiteral("R."))));
    q.bindInt(0, townId);
    q.bindInt(1, propertyTypeId);
    q.bindInt(2, listingTypeId);
    q.execute();
    std::vector<RequestCriteria> requests;
    QList<int> seen;
    while (q.next()) {
        RequestCriteria r = readRequest(q, 0);
        if (seen.contains(r.id))
            continue; // the town listed twice
        seen.append(r.id);
        r.townIds = {townId};
        r.listingTypeIds = {listingTypeId};
        r.propertyTypeIds = {propertyTypeId};
        requests.push_back(std::move(r));
    }
    return requests;
}

std::vector<ListingCriteria> MatchDataLoader::activeListings(Transaction &t)
{
    std::vector<ListingCriteria> listings;
    Query q(t, QStringLiteral("select %1 from ANNUNCI_IMMOBILI AI where AI.ELIMINATO='N'")
                   .arg(listingColumns(QStringLiteral("AI."))));
    q.execute();
    while (q.next())
        listings.push_back(readListing(q, 0));
    return listings;
}

std::vector<ListingCriteria> MatchDataLoader::activeListingsFor(Transaction &t,
                                                                const RequestCriteria &r)
{
    const QList<int> towns = distinct(r.townIds);
    const QList<int> listingTypes = distinct(r.listingTypeIds);
    const QList<int> propertyTypes = distinct(r.propertyTypeIds);
    std::vector<ListingCriteria> listings;
    if (towns.isEmpty() || listingTypes.isEmpty() || propertyTypes.isEmpty())
        return listings;
    QVariantList binds;
    QString sql = QStringLiteral("select %1 from ANNUNCI_IMMOBILI AI where AI.ELIMINATO='N'")
                      .arg(listingColumns(QStringLiteral("AI.")));
    sql += QStringLiteral(" and ") + anyOf(QStringLiteral("AI.ID_COMUNE"), towns, binds);
    sql += QStringLiteral(" and ") +
           anyOf(QStringLiteral("AI.ID_TIPOLOGIA_ANNUNCIO"), listingTypes, binds);
    sql += QStringLiteral(" and ") +
           anyOf(QStringLiteral("AI.ID_TIPOLOGIA_IMMOBILE"), propertyTypes, binds);
    Query q(t, sql);
    for (int i = 0; i < binds.size(); ++i)
        q.bind(i, binds[i]);
    q.execute();
    while (q.next())
        listings.push_back(readListing(q, 0));
    return listings;
}

QHash<int, SendStatistics> MatchDataLoader::sendsByListing(Transaction &t)
{
    return sendsBy(t, QStringLiteral("ID_ANNUNCIO_IMMOBILE"), QStringLiteral("ID_RICHIESTA"));
}

SendStatistics MatchDataLoader::sendsOfListing(Transaction &t, int listingId)
{
    return sendsOf(t, QStringLiteral("ID_ANNUNCIO_IMMOBILE"), QStringLiteral("ID_RICHIESTA"),
                   listingId);
}

QHash<int, SendStatistics> MatchDataLoader::sendsByRequest(Transaction &t)
{
    return sendsBy(t, QStringLiteral("ID_RICHIESTA"), QStringLiteral("ID_ANNUNCIO_IMMOBILE"));
}

SendStatistics MatchDataLoader::sendsOfRequest(Transaction &t, int requestId)
{
    return sendsOf(t, QStringLiteral("ID_RICHIESTA"), QStringLiteral("ID_ANNUNCIO_IMMOBILE"),
                   requestId);
}

} // namespace desk::data
