/*
 * Builds the SQL that reads listings, requests, the three per-request lists of towns and types,
 * and e-mail send statistics, and turns the result rows into criteria structs and hashes.
 * listingColumns() and requestColumns() must match readListing() and readRequest() position by
 * position, because the readers advance one column index per field. Reads limited to a set of IDs
 * go through forEachRow(), which splits the IDs into fixed-width IN lists on one prepared
 * statement; reads of a whole table run their statement once. requestsById() chains these: it
 * reads the requests, then each list's rows, then attaches those rows to their requests by ID.
 */
#include "desk/data/MatchDataLoader.h"

#include "desk/data/TableStamp.h"
#include "desk/data/TextDecoder.h"

#include "platform/db/IdList.h"
#include "platform/db/Query.h"

#include <QSet>

#include <algorithm>

namespace desk::data {

using platform::db::Query;
using platform::db::Transaction;

namespace {

// A NULL column gives nullopt, so a missing value stays distinct from 0.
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

// For example, alias "AI." with {"PREZZO", "MQ"} gives "AI.PREZZO, AI.MQ".
QString prefixed(const QString &alias, const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns)
        out << alias + c;
    return out.join(QStringLiteral(", "));
}

// All that tells one list from the others; tableOf() gives every field of every list (a list
// or a field left out does not build: -Wswitch, -Wmissing-field-initializers).
struct ListTable {
    const char *table;
    const char *value; // the column of the town or type
    const char *own;   // the list's own key, empty when it has none
    const char *named; // ID_RICHIESTA, <value> and the reference table's name, left joined
    const char *names; // select <key>, <name> from <reference table>
    const char *key;
    // attach() appends a list's values to the member this points at.
    QList<int> RequestCriteria::*criteria; // where a request's values of the list go

    // select ID_RICHIESTA, <value>, the row's version [, its key] from <list table> L
    QString rows() const
    {
        // For Towns this gives "select L.ID_RICHIESTA, L.ID_COMUNE, L.RDB$RECORD_VERSION, L.ID
        // from RICHIESTE_COMUNI L". For ListingTypes own is empty, so there is no fourth column:
        // column 2 is always the version and column 3 the key.
        return QStringLiteral("select L.ID_RICHIESTA, L.%1, L.RDB$RECORD_VERSION%2 from %3 L")
            .arg(QLatin1String(value),
                 *own ? QStringLiteral(", L.") + QLatin1String(own) : QString(),
                 QLatin1String(table));
    }
};

ListTable tableOf(MatchDataLoader::List list)
{
    switch (list) {
    case MatchDataLoader::List::Towns:
        return {"RICHIESTE_COMUNI",
                "ID_COMUNE",
                "ID",
                "select L.ID_RICHIESTA, L.ID_COMUNE, CO.NOME from RICHIESTE_COMUNI L "
                "left join COMUNI CO on CO.ID_COMUNE=L.ID_COMUNE",
                "select ID_COMUNE, NOME from COMUNI",
                "ID_COMUNE",
                &RequestCriteria::townIds};
    case MatchDataLoader::List::ListingTypes:
        // No key: the portal import may add the same type to a request twice.
        return {"RICHIESTE_TIP_ANNUNCI",
                "ID_TIP_ANNUNCIO",
                "",
                "select L.ID_RICHIESTA, L.ID_TIP_ANNUNCIO, TA.DESCRIZIONE from "
                "RICHIESTE_TIP_ANNUNCI L left join TIPOLOGIE_ANNUNCI TA on "
                "TA.ID_TIPOLOGIA_ANNUNCIO=L.ID_TIP_ANNUNCIO",
                "select ID_TIPOLOGIA_ANNUNCIO, DESCRIZIONE from TIPOLOGIE_ANNUNCI",
                "ID_TIPOLOGIA_ANNUNCIO",
                &RequestCriteria::listingTypeIds};
    case MatchDataLoader::List::PropertyTypes:
        return {"RICHIESTE_TIP_IMMOBILI",
                "ID_TIP_IMMOBILE",
                "ID",
                "select L.ID_RICHIESTA, L.ID_TIP_IMMOBILE, TI.DESCRIZIONE_PLURALE from "
                "RICHIESTE_TIP_IMMOBILI L left join TIPOLOGIE_IMMOBILI TI on "
                "TI.ID_TIPOLOGIA_IMMOBILE=L.ID_TIP_IMMOBILE",
                "select ID_TIPOLOGIA_IMMOBILE, DESCRIZIONE_PLURALE from TIPOLOGIE_IMMOBILI",
                "ID_TIPOLOGIA_IMMOBILE",
                &RequestCriteria::propertyTypeIds};
    }
    return {};
}

// The send date is at column first and the recipient count right after it, as both sends() queries
// select them.
SendStatistics readSends(const Query &q, int first)
{
    SendStatistics s;
    s.lastSent = DayTime::read(q, first);
    s.recipients = q.asInt(first + 1);
    return s;
}

} // namespace

void MatchDataLoader::forEachRow(Transaction &t, const QString &sql, const QString &idColumn,
                                 const QList<int> *ids,
                                 const std::function<void(const Query &)> &row,
                                 const QString &groupBy)
{
    // The group clause goes after the where clause that the ID branch adds, as SQL requires.
    const QString grouped = groupBy.isEmpty() ? QString() : QStringLiteral(" group by ") + groupBy;
    // A null ids reads the whole table, but an empty list reads nothing.
    if (!ids) {
        Query q(t, sql + grouped);
        q.execute();
        while (q.next())
            row(q);
        return;
    }
    if (ids->isEmpty())
        return;
    // Short IN lists: the engine's cost per row grows with the length of the list (1,000
    // listings by ID: 8 ms in lists of 20, 60 ms in lists of 100). The last chunk repeats its
    // last ID up to the full length, so that one prepared statement serves every chunk (a
    // repeated ID selects nothing twice).
    constexpr int kChunk = 20;
    // For 7 IDs the statement has 7 placeholders and runs once. For 45 IDs the width is 20 and the
    // chunks start at 0, 20 and 40; the last chunk binds IDs 40 to 44, then repeats ID 44 in its
    // remaining 15 places.
    const int width = int(std::min<qsizetype>(kChunk, ids->size()));
    Query q(
        t,
        sql + QStringLiteral(" where %1 in (%2)").arg(idColumn, platform::db::placeholders(width)) +
            grouped);
    for (qsizetype at = 0; at < ids->size(); at += width) {
        for (int i = 0; i < width; ++i)
            q.bindInt(i, ids->at(std::min(at + i, ids->size() - 1)));
        q.execute();
        while (q.next())
            row(q);
    }
}

QString MatchDataLoader::half(const QString &idColumn, int part)
{
    return StampedTable::halfCondition(idColumn, part);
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

ListingCriteria MatchDataLoader::readListing(const Query &q, int first, TextDecoder &texts)
{
    ListingCriteria l;
    int c = first;
    // These reads follow listingColumns() in order; adding a column means adding a read at the
    // same position.
    l.id = q.asInt(c++);
    l.townId = q.asInt(c++);
    l.listingTypeId = q.asInt(c++);
    l.propertyTypeId = q.asInt(c++);
    l.price = optionalDouble(q, c++);
    l.area = optionalDouble(q, c++);
    l.rooms = optionalDouble(q, c++);
    l.bathrooms = optionalDouble(q, c++);
    l.bedrooms = optionalInt(q, c++);
    l.locality = texts.optionalText(q, c++);
    l.garage = texts.optionalText(q, c++);
    l.balcony = texts.optionalText(q, c++);
    l.terrace = texts.optionalText(q, c++);
    l.cellar = texts.optionalText(q, c++);
    l.garden = texts.optionalText(q, c++);
    l.condition = texts.optionalText(q, c++);
    l.lift = texts.optionalText(q, c++);
    l.airConditioning = texts.optionalText(q, c++);
    l.inactive = texts.optionalText(q, c++);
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

// These reads follow requestColumns() in order, so a request's own columns start at first.
RequestCriteria MatchDataLoader::readRequest(const Query &q, int first, TextDecoder &texts)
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
    r.locality = texts.optionalText(q, c++);
    r.garage = texts.optionalText(q, c++);
    r.balcony = texts.optionalText(q, c++);
    r.terrace = texts.optionalText(q, c++);
    r.cellar = texts.optionalText(q, c++);
    r.garden = texts.optionalText(q, c++);
    r.openSpace = texts.optionalText(q, c++);
    r.condition = texts.optionalText(q, c++);
    r.lift = texts.optionalText(q, c++);
    r.airConditioning = texts.optionalText(q, c++);
    return r;
}

std::vector<ListingCriteria> MatchDataLoader::listings(Transaction &t, TextDecoder &texts,
                                                       int expected)
{
    std::vector<ListingCriteria> out;
    // expected only sets the reserved capacity; the number of rows the query returns is what
    // counts.
    out.reserve(size_t(expected));
    Query q(t, QStringLiteral("select %1 from ANNUNCI_IMMOBILI AI")
                   .arg(listingColumns(QStringLiteral("AI."))));
    q.execute();
    while (q.next())
        out.push_back(readListing(q, 0, texts));
    return out;
}

std::vector<RequestCriteria> MatchDataLoader::requests(Transaction &t, TextDecoder &texts,
                                                       int expected, std::vector<qint64> *versions)
{
    std::vector<RequestCriteria> out;
    out.reserve(size_t(expected));
    if (versions)
        versions->reserve(size_t(expected));
    // The version column follows the request columns and is read at index kRequestColumns.
    Query q(t, QStringLiteral("select %1, R.RDB$RECORD_VERSION from RICHIESTE R")
                   .arg(requestColumns(QStringLiteral("R."))));
    q.execute();
    while (q.next()) {
        out.push_back(readRequest(q, 0, texts));
        if (versions)
            versions->push_back(q.asBigInt(kRequestColumns));
    }
    return out;
}

MatchDataLoader::ListRows MatchDataLoader::listRows(Transaction &t, List list,
                                                    const QList<int> *ids, bool withNames,
                                                    TextDecoder &texts, size_t expected,
                                                    std::vector<qint64> *versions)
{
    // No order clause: the rows of one request come in the order of the table, as its own
    // detail statement would return them.
    const bool named = withNames && ids;
    const ListTable table = tableOf(list);
    // The named query selects no key column, so a key is read only in the unnamed form and only
    // for lists that have one.
    const bool keyed = *table.own && !named;
    ListRows rows;
    rows.reserve(expected);
    if (versions)
        versions->reserve(expected);
    forEachRow(t, named ? QString::fromLatin1(table.named) : table.rows(),
               QStringLiteral("L.ID_RICHIESTA"), ids, [&](const Query &q) {
                   // The version is pushed before the null check, so versions gets one entry for
                   // every row read, while rows leaves out the rows it skips.
                   if (versions)
                       versions->push_back(q.asBigInt(2));
                   // A row without a request or a value is not kept.
                   if (q.isNull(0) || q.isNull(1))
                       return;
                   // Column 2 is the joined name in the named query and the version otherwise,
                   // which is why the name is read only when named is set; the key stays 0 when
                   // the row has none.
                   rows.push_back({q.asInt(0), q.asInt(1), named ? texts.text(q, 2) : QString(),
                                   keyed ? q.asInt(3) : 0});
               });
    return rows;
}

QString MatchDataLoader::tableName(List list)
{
    return QString::fromLatin1(tableOf(list).table);
}

QString MatchDataLoader::valueColumn(List list)
{
    return QString::fromLatin1(tableOf(list).value);
}

QString MatchDataLoader::keyColumn(List list)
{
    return QString::fromLatin1(tableOf(list).own);
}

QHash<int, QString> MatchDataLoader::names(Transaction &t, List list, const ListRows &rows,
                                           TextDecoder &texts)
{
    // The few towns and types the lists name, not the whole reference list (8,000 towns).
    QList<int> values;
    for (const ListRow &row : rows)
        values.append(row.value);
    // Sorting and dropping repeats asks for each value once: rows with values 5, 3, 5 look up 3
    // and 5.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const ListTable table = tableOf(list);
    QHash<int, QString> out;
    // When the rows are empty, values is empty too, forEachRow() reads nothing and the hash comes
    // back empty.
    forEachRow(t, QString::fromLatin1(table.names), QString::fromLatin1(table.key), &values,
               [&](const Query &q) { out.insert(q.asInt(0), texts.text(q, 1)); });
    return out;
}

void MatchDataLoader::attach(std::vector<RequestCriteria> &requests, List list,
                             const ListRows &rows)
{
    // The hash keeps pointers into requests; the vector is not resized below, so they stay valid.
    QHash<int, RequestCriteria *> byId;
    byId.reserve(qsizetype(requests.size()));
    for (RequestCriteria &r : requests)
        byId.insert(r.id, &r);
    QList<int> RequestCriteria::*const member = tableOf(list).criteria;
    for (const ListRow &row : rows)
        if (RequestCriteria *r = byId.value(row.request))
            (r->*member).append(row.value);
}

std::vector<RequestCriteria> MatchDataLoader::requestsById(Transaction &t, const QList<int> &ids,
                                                           TextDecoder &texts,
                                                           PerList<ListRows> *rows)
{
    std::vector<RequestCriteria> requests;
    forEachRow(
        t, QStringLiteral("select %1 from RICHIESTE R").arg(requestColumns(QStringLiteral("R."))),
        QStringLiteral("R.ID_RICHIESTA"), &ids,
        [&](const Query &q) { requests.push_back(readRequest(q, 0, texts)); });
    // The lists are read without names, so their rows carry only request, value and key.
    for (size_t k = 0; k < kListCount; ++k) {
        ListRows listed = listRows(t, kLists[k], &ids, false, texts);
        attach(requests, kLists[k], listed);
        if (rows)
            (*rows)[k] = std::move(listed);
    }
    return requests;
}

QHash<int, SendStatistics> MatchDataLoader::sends(Transaction &t, SentBy by, const QList<int> *ids)
{
    // One log serves both directions: the key is the side grouped by, and other is the side whose
    // distinct values are counted.
    const QString key = by == SentBy::Listing ? QStringLiteral("ID_ANNUNCIO_IMMOBILE")
                                              : QStringLiteral("ID_RICHIESTA");
    const QString other = by == SentBy::Listing ? QStringLiteral("ID_RICHIESTA")
                                                : QStringLiteral("ID_ANNUNCIO_IMMOBILE");
    QHash<int, SendStatistics> out;
    // In the grouped query, max(DATA_ORA) gives the last send and count(distinct) the recipients,
    // one row per key.
    if (!ids) {
        // The engine groups the whole log at once.
        forEachRow(
            t,
            QStringLiteral("select %1, max(DATA_ORA), count(distinct %2) from RICHIESTE_EMAIL")
                .arg(key, other),
            key, ids, [&out](const Query &q) { out.insert(q.asInt(0), readSends(q, 1)); }, key);
        return out;
    }
    // A few records: their messages, counted here (grouping each short list costs more).
    QHash<int, QSet<int>> recipients;
    forEachRow(t, QStringLiteral("select %1, DATA_ORA, %2 from RICHIESTE_EMAIL").arg(key, other),
               key, ids, [&](const Query &q) {
                   // out[] creates an entry for every key that appears, even when its date is
                   // null.
                   SendStatistics &s = out[q.asInt(0)];
                   // The latest date wins, compared by orderKey().
                   if (const std::optional<DayTime> when = DayTime::read(q, 1))
                       if (!s.lastSent || s.lastSent->orderKey() < when->orderKey())
                           s.lastSent = when;
                   if (!q.isNull(2))
                       recipients[q.asInt(0)].insert(q.asInt(2));
               });
    // Recipients are counted as distinct non-null values, as count(distinct) does in the grouped
    // query; a key with none gets 0.
    for (auto it = out.begin(); it != out.end(); ++it)
        it->recipients = int(recipients.value(it.key()).size());
    return out;
}

} // namespace desk::data
