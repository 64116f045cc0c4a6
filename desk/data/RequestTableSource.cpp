/*
 * Builds the rows of the requests table from a fixed column layout, one query for each request's
 * criteria and its client's display texts, and reads of the three lists. rowReads returns
 * functions that MatchTableSource runs with a transaction each. Without ids, they are RICHIESTE in
 * two halves by ID parity, filling rows and a second part from rows.addPart(), and each list
 * whole, with its names taken from the reference tables and its versions recorded in rows.seen.
 * With ids, they are those requests and their lists with the names joined. attachLists then hangs
 * the list rows on the criteria, and completeRows writes each list's names into its summary
 * column, found by request ID.
 */
#include "desk/data/RequestTableSource.h"

#include "desk/data/ClientText.h"
#include "desk/data/MatchDataLoader.h"
#include "desk/data/TextDecoder.h"

#include "platform/db/Query.h"

namespace desk::data {

using platform::db::Query;
using namespace Qt::StringLiterals;

namespace {

using Column = MemTableColumn;
using Type = MemTableColumn::Type;

// Positions of the columns of MemTableRichieste.
enum RequestColumn : int {
    // Each value is both the index into the list makeColumns builds and the store's column index,
    // so the two stay in step. kColumns comes last and is their count, so a new column goes before
    // it.
    cId,
    cClientId,
    cClient,
    cClientEmail,
    cClientSmsPhone,
    cMatchCount,
    cSendCount,
    cLastSent,
    cListingTypes,
    cPropertyTypes,
    cTowns,
    cPriceMin,
    cPriceMax,
    cAreaMin,
    cAreaMax,
    cRoomsMin,
    cRoomsMax,
    cBathroomsMin,
    cBathroomsMax,
    cBedroomsMin,
    cBedroomsMax,
    cLocality,
    cGarage,
    cBalcony,
    cTerrace,
    cCellar,
    cGarden,
    cOpenSpace,
    cCondition,
    cLift,
    cAirConditioning,
    cSource,
    cMatchIds,
    cChanged,
    cNotes,
    kColumns
};

Column col(const char *name, const QString &label, Type type, int size = 0)
{
    return MemTableColumn::make(name, label, type, size);
}

QList<Column> makeColumns()
{
    QList<Column> c(kColumns);
    c[cId] = col("ID_RICHIESTA", {}, Type::Integer);
    c[cId].hidden = true;
    c[cClientId] = col("ID_CLIENTE", {}, Type::Integer);
    c[cClientId].hidden = true;
    c[cClient] = col("CLIENTE", QStringLiteral("Cliente"), Type::Text, 128);
    c[cClientEmail] = col("CLIENTE_EMAIL", QStringLiteral("EMail Cliente"), Type::Text, 128);
    c[cClientSmsPhone] = col("CLIENTE_TELSMS", QStringLiteral("Tel. x SMS"), Type::Text, 64);
    c[cMatchCount] = col("N_INCROCI", QStringLiteral("N° Incroci"), Type::Integer);
    c[cSendCount] = col("N_INVII", QStringLiteral("N° Invii"), Type::Integer);
    c[cLastSent] = col("DATA_ULT_INVIO", QStringLiteral("Data Ult. Invio"), Type::DateTime);
    c[cListingTypes] =
        col("TIPOLOGIE_ANNUNCIO", QStringLiteral("Tipologie Annuncio"), Type::Text, 64);
    c[cPropertyTypes] = col("TIPOLOGIE_IMMOBILE", QStringLiteral("Tipologie Immobile"), Type::Memo);
    c[cTowns] = col("COMUNI", QStringLiteral("Comuni"), Type::Memo);
    c[cPriceMin] = col("PREZZO_MIN", QStringLiteral("Prezzo Min."), Type::Float);
    c[cPriceMax] = col("PREZZO_MAX", QStringLiteral("Prezzo Max."), Type::Float);
    c[cAreaMin] = col("MQ_MIN", QStringLiteral("Sup. MQ Min."), Type::Float);
    c[cAreaMax] = col("MQ_MAX", QStringLiteral("Sup. MQ Max."), Type::Float);
    c[cRoomsMin] = col("NR_LOCALI_MIN", QStringLiteral("N° Locali Min."), Type::Integer);
    c[cRoomsMax] = col("NR_LOCALI_MAX", QStringLiteral("N° Locali Max."), Type::Integer);
    c[cBathroomsMin] = col("NR_SERVIZI_MIN", QStringLiteral("N° Servizi Min."), Type::Integer);
    c[cBathroomsMax] = col("NR_SERVIZI_MAX", QStringLiteral("N° Servizi Max."), Type::Integer);
    c[cBedroomsMin] = col("NR_CAMERE_MIN", QStringLiteral("N° Camere Min."), Type::Integer);
    c[cBedroomsMax] = col("NR_CAMERE_MAX", QStringLiteral("N° Camere Max."), Type::Integer);
    c[cLocality] = col("LOCALITA", QStringLiteral("Località"), Type::Text, 255);
    c[cGarage] = col("BOX_AUTO", QStringLiteral("Box Auto"), Type::Text, 20);
    c[cBalcony] = col("BALCONE", QStringLiteral("Balcone"), Type::Text, 1);
    c[cTerrace] = col("TERRAZZO", QStringLiteral("Terrazzo"), Type::Text, 1);
    c[cCellar] = col("CANTINA", QStringLiteral("Cantina"), Type::Text, 1);
    c[cGarden] = col("GIARDINO", QStringLiteral("Giardino"), Type::Text, 1);
    c[cOpenSpace] = col("SPAZIO_APERTO", {}, Type::Text, 1);
    c[cCondition] = col("CONDIZIONI", QStringLiteral("Condizioni"), Type::Text, 20);
    c[cLift] = col("ASCENSORE", QStringLiteral("Ascensore"), Type::Text, 1);
    c[cAirConditioning] = col("CONDIZIONATORE", QStringLiteral("Condizionatore"), Type::Text, 1);
    c[cSource] = col("FONTE", QStringLiteral("Fonte"), Type::Text, 50);
    c[cMatchIds] = col("ID_INCROCI", {}, Type::Memo);
    c[cMatchIds].hidden = true;
    c[cMatchIds].derivation = Column::Derivation::MatchIdLines;
    c[cChanged] = col("DATA_ULT_MODIFICA", QStringLiteral("Data Ult. Modifica"), Type::DateTime);
    c[cNotes] = col("NOTE", {}, Type::Memo);
    for (int repeated : {cListingTypes, cLocality, cGarage, cBalcony, cTerrace, cCellar, cGarden,
                         cOpenSpace, cCondition, cLift, cAirConditioning, cSource})
        c[repeated].repeats = true;
    return c;
}

const QList<Column> &requestColumns()
{
    // Built once, on the first call; the reference returned stays valid for the rest of the
    // program.
    static const QList<Column> columns = makeColumns();
    return columns;
}

// The request query: the criteria columns first (MatchDataLoader), then the display ones.
// The client is left joined: a request without its client has no row, but the listings still
// find it among their matches.
QString requestSelect()
{
    // The display columns follow the criteria in a fixed order that readRequest reads by offset
    // from the first of them: the client ID, description, email, three phones, SMS choice, source,
    // last change, notes, then the row version at offset 10.
    return QStringLiteral("select %1, C.ID_CLIENTE, C.DESCR, C.EMAIL, C.TELEFONO1, "
                          "C.TELEFONO2, C.TELEFONO3, C.TEL_X_SMS, R.FONTE, R.DATA_ULT_MODIFICA, "
                          "R.NOTE, R.RDB$RECORD_VERSION "
                          "from RICHIESTE R left join CLIENTI C on C.ID_CLIENTE=R.ID_CLIENTE")
        .arg(MatchDataLoader::requestColumns(QStringLiteral("R.")));
}

// One request of the result: its criteria (and its version, of a whole read), and its row
// when it has its client.
void readRequest(const Query &q, TextDecoder &texts, MatchTableSource::Rows &rows, bool whole)
{
    // The criteria take columns 0 to d-1, so every display column is read at d plus its offset in
    // requestSelect().
    constexpr int d = MatchDataLoader::kRequestColumns; // first display column
    rows.requests.push_back(MatchDataLoader::readRequest(q, 0, texts));
    // Only a whole read records each request's version in rows.seen, for the snapshot to tell
    // later changes apart; a read of given IDs leaves seen untouched.
    if (whole)
        rows.seen.requests.push_back(q.asBigInt(d + 10));
    // A null client ID means the left join found no client: the criteria are kept for matching,
    // but no store row is added.
    if (q.isNull(d))
        return;
    const RequestCriteria &c = rows.requests.back();
    ColumnStore &s = rows.store;
    const int r = s.appendRow();
    s.setInt(r, cId, c.id);
    s.setInt(r, cClientId, q.asInt(d));
    const QString email = texts.text(q, d + 2);
    const QString phone1 = texts.text(q, d + 3);
    const QString phone2 = texts.text(q, d + 4);
    const QString phone3 = texts.text(q, d + 5);
    s.setText(r, cClient, ClientText::of(texts.text(q, d + 1), email, phone1, phone2, phone3));
    s.setText(r, cClientEmail, email);
    // The phone that takes SMS; the empty text for any other choice.
    switch (q.isNull(d + 6) ? 0 : q.asInt(d + 6)) {
    case 1:
        s.setText(r, cClientSmsPhone, phone1.isNull() ? QString(u""_s) : phone1);
        break;
    case 2:
        s.setText(r, cClientSmsPhone, phone2.isNull() ? QString(u""_s) : phone2);
        break;
    case 3:
        s.setText(r, cClientSmsPhone, phone3.isNull() ? QString(u""_s) : phone3);
        break;
    default:
        s.setText(r, cClientSmsPhone, QString(u""_s));
        break;
    }
    s.setOptional(r, cPriceMin, c.priceMin);
    s.setOptional(r, cPriceMax, c.priceMax);
    s.setOptional(r, cAreaMin, c.areaMin);
    s.setOptional(r, cAreaMax, c.areaMax);
    s.setOptional(r, cRoomsMin, c.roomsMin);
    s.setOptional(r, cRoomsMax, c.roomsMax);
    s.setOptional(r, cBathroomsMin, c.bathroomsMin);
    s.setOptional(r, cBathroomsMax, c.bathroomsMax);
    s.setOptional(r, cBedroomsMin, c.bedroomsMin);
    s.setOptional(r, cBedroomsMax, c.bedroomsMax);
    s.setOptional(r, cLocality, c.locality);
    s.setOptional(r, cGarage, c.garage);
    s.setOptional(r, cBalcony, c.balcony);
    s.setOptional(r, cTerrace, c.terrace);
    s.setOptional(r, cCellar, c.cellar);
    s.setOptional(r, cGarden, c.garden);
    s.setOptional(r, cOpenSpace, c.openSpace);
    s.setOptional(r, cCondition, c.condition);
    s.setOptional(r, cLift, c.lift);
    s.setOptional(r, cAirConditioning, c.airConditioning);
    s.setText(r, cSource, texts.text(q, d + 7));
    // "order by DATA_ULT_MODIFICA" as stored; the column shows a zero date as null.
    std::optional<double> order;
    // The order key is kept even for a zero date, so the view sorts as the stored values do. A
    // null date leaves order empty, and such requests come first.
    if (const std::optional<DayTime> changed = DayTime::read(q, d + 8)) {
        order = changed->orderKey();
        if (!changed->isZeroDate())
            s.setDateTime(r, cChanged, *changed);
    }
    // Pushed once for each appended store row, so viewOrder stays parallel to the store's rows.
    rows.viewOrder.push_back(order);
    s.setText(r, cNotes, texts.unique(q, d + 9));
}

constexpr const auto &kLists = MatchDataLoader::kLists;
constexpr size_t kListCount = MatchDataLoader::kListCount;

// The column that shows the names of a list.
int summaryColumn(MatchDataLoader::List list)
{
    switch (list) {
    case MatchDataLoader::List::Towns:
        return cTowns;
    case MatchDataLoader::List::ListingTypes:
        return cListingTypes;
    case MatchDataLoader::List::PropertyTypes:
        return cPropertyTypes;
    }
    // Reached only by a value that is none of the three enumerators.
    return cTowns;
}

} // namespace

RequestTableSource::RequestTableSource(platform::db::Database &database, MatchData *data)
    : MatchTableSource(database, data, RecordKind::Requests)
{
}

const QList<MemTableColumn> &RequestTableSource::columns() const
{
    return requestColumns();
}

QString RequestTableSource::fillCaption() const
{
    return QStringLiteral("Calcolo Incroci su Richieste");
}

// Every returned function holds references to rows (and to the part added for the second half), so
// rows must outlive their runs. Without ids there are five reads: two halves and three whole
// lists. With ids there are four: one request read and three joined list reads.
std::vector<MatchTableSource::Read> RequestTableSource::rowReads(const QList<int> *ids, Rows &rows)
{
    std::vector<Read> reads;
    // A half of every request, or the given ones.
    const auto read = [ids](Rows &into, int half) -> Read {
        // With ids, half is unused: no where clause is added, and forEachRow limits the rows to
        // the given IDs.
        return [ids, &into, half](platform::db::Transaction &t, TextDecoder &texts) {
            QString sql = requestSelect();
            // Every request of the half once (the client is left joined on its key).
            if (!ids)
                sql += QStringLiteral(" where ") +
                       MatchDataLoader::half(QStringLiteral("R.ID_RICHIESTA"), half);
            const bool whole = !ids;
            MatchDataLoader::forEachRow(
                t, sql, QStringLiteral("R.ID_RICHIESTA"), ids,
                [&](const Query &q) { readRequest(q, texts, into, whole); });
        };
    };
    reads.push_back(read(rows, 0));
    // Every request in two halves at once: the engine's fetch of these rows is what a full
    // fill waits for.
    if (!ids)
        reads.push_back(read(rows.addPart(), 1));
    // The lists with the names of their towns and types: joined for a few requests, from
    // the reference tables for all of them.
    for (size_t k = 0; k < kListCount; ++k)
        reads.push_back([this, ids, &rows, k](platform::db::Transaction &t, TextDecoder &texts) {
            // A read of given IDs joins the names into each list row and leaves rows.names[k]
            // empty; completeRows then takes l.name instead of a lookup.
            if (ids) {
                rows.lists[k] = MatchDataLoader::listRows(t, kLists[k], ids, true, texts);
                return;
            }
            // The whole list's row versions go into rows.seen.lists[k], next to the request
            // versions of the halves.
            rows.lists[k] = wholeList(t, k, texts, rows.seen.lists[k]);
            // The names are looked up by value from the reference tables, for the values the whole
            // list holds.
            rows.names[k] = MatchDataLoader::names(t, kLists[k], rows.lists[k], texts);
        });
    return reads;
}

void RequestTableSource::attachLists(Rows &rows)
{
    // Runs after every read has finished, so all requests and all list rows are in hand before
    // each list is attached to the criteria.
    for (size_t k = 0; k < kListCount; ++k)
        MatchDataLoader::attach(rows.requests, kLists[k], rows.lists[k]);
}

void RequestTableSource::completeRows(Rows &rows)
{
    ColumnStore &s = rows.store;
    // Maps request ID to store row. List rows of a request that has no store row, because it has
    // no client, are skipped below.
    QHash<int, int> rowOf;
    rowOf.reserve(s.rowCount());
    for (int r = 0; r < s.rowCount(); ++r)
        rowOf.insert(s.intAt(r, cId), r);
    for (size_t k = 0; k < kListCount; ++k) {
        // The names in the lists' order, each after ", " unless the summary is still empty.
        std::vector<QString> summaries(size_t(s.rowCount()));
        const QHash<int, QString> &names = rows.names[k];
        // Names are appended in the lists' row order. For example, a request with rows for values
        // 4 and 9, named A and B, gets the summary "A, B".
        for (const MatchDataLoader::ListRow &l : rows.lists[k]) {
            const auto at = rowOf.constFind(l.request);
            if (at == rowOf.constEnd())
                continue;
            // A value missing from names yields a null text, which the next check skips, so a
            // deleted town or type never leaves an empty entry between commas.
            const QString name = names.isEmpty() ? l.name : names.value(l.value);
            if (name.isNull())
                continue; // a town or type that no longer exists
            QString &summary = summaries[size_t(*at)];
            if (!summary.isEmpty())
                summary += QStringLiteral(", ");
            summary += name;
        }
        const int column = summaryColumn(kLists[k]);
        for (int r = 0; r < s.rowCount(); ++r)
            s.setText(r, column,
                      summaries[size_t(r)].isNull() ? QString(u""_s) : summaries[size_t(r)]);
    }
}

MatchTableSource::OutputColumns RequestTableSource::outputColumns() const
{
    // The match count, send count and last send date: the columns this table hands to
    // MatchTableSource as its output columns.
    return {cMatchCount, cSendCount, cLastSent};
}

} // namespace desk::data
