#include "desk/data/RequestTableSource.h"

#include "desk/data/ClientText.h"
#include "desk/data/MatchDataLoader.h"
#include "desk/data/MatchIndex.h"
#include "desk/data/MatchRules.h"
#include "desk/data/SqlSemantics.h"

#include "desk/common/ProgressScope.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <algorithm>

namespace desk::data {

using platform::db::Query;
using platform::db::Transaction;

namespace {

using Column = MemTableColumn;
using Type = MemTableColumn::Type;

// Positions of the columns of MemTableRichieste.
enum RequestColumn : int {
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
    c[cLocality] = col("LOCALITA", {}, Type::Text, 255);
    c[cGarage] = col("BOX_AUTO", QStringLiteral("Box Auto"), Type::Text, 20);
    c[cBalcony] = col("BALCONE", QStringLiteral("Balcone"), Type::Text, 1);
    c[cTerrace] = col("TERRAZZO", QStringLiteral("Terrazzo"), Type::Text, 1);
    c[cCellar] = col("CANTINA", QStringLiteral("Cantina"), Type::Text, 1);
    c[cGarden] = col("GIARDINO", QStringLiteral("Giardino"), Type::Text, 1);
    c[cOpenSpace] = col("SPAZIO_APERTO", {}, Type::Text, 1);
    c[cCondition] = col("CONDIZIONI", QStringLiteral("Condizioni"), Type::Text, 20);
    c[cLift] = col("ASCENSORE", QStringLiteral("Ascensore"), Type::Text, 1);
    c[cAirConditioning] = col("CONDIZIONATORE", QStringLiteral("Condizionatore"), Type::Text, 1);
    c[cSource] = col("FONTE", {}, Type::Text, 50);
    c[cMatchIds] = col("ID_INCROCI", {}, Type::Memo);
    c[cMatchIds].hidden = true;
    c[cMatchIds].derivation = Column::Derivation::MatchIdLines;
    c[cChanged] = col("DATA_ULT_MODIFICA", QStringLiteral("Data Ult. Modifica"), Type::DateTime);
    c[cNotes] = col("NOTE", {}, Type::Memo);
    return c;
}

const QList<Column> &requestColumns()
{
    static const QList<Column> columns = makeColumns();
    return columns;
}

// The request query: the criteria columns first (MatchDataLoader), then the display ones. A
// request without its client is not listed.
QString requestSelect()
{
    return QStringLiteral("select %1, R.ID_CLIENTE, C.DESCR, C.EMAIL, C.TELEFONO1, "
                          "C.TELEFONO2, C.TELEFONO3, C.TEL_X_SMS, R.FONTE, "
                          "R.DATA_ULT_MODIFICA, R.NOTE "
                          "from RICHIESTE R join CLIENTI C on C.ID_CLIENTE=R.ID_CLIENTE")
        .arg(MatchDataLoader::requestColumns(QStringLiteral("R.")));
}

template <class T> QVariant optionalValue(const std::optional<T> &v)
{
    return v ? QVariant(*v) : QVariant();
}

struct Request {
    RequestCriteria criteria;
    QDateTime changed; // as stored, for the order of a match view
    MemTableRow row;
};

Request readRequest(const Query &q)
{
    constexpr int d = MatchDataLoader::kRequestColumns; // first display column
    Request r;
    r.criteria = MatchDataLoader::readRequest(q, 0);
    const RequestCriteria &c = r.criteria;
    QList<QVariant> &v = r.row.values;
    v.resize(kColumns);
    v[cId] = c.id;
    v[cClientId] = q.value(d);
    const QString email = q.asText(d + 2);
    v[cClient] =
        ClientText::of(q.asText(d + 1), email, q.asText(d + 3), q.asText(d + 4), q.asText(d + 5));
    v[cClientEmail] = q.value(d + 2);
    // The phone that takes SMS; the empty text for any other choice.
    switch (q.isNull(d + 6) ? 0 : q.asInt(d + 6)) {
    case 1:
        v[cClientSmsPhone] = q.asText(d + 3);
        break;
    case 2:
        v[cClientSmsPhone] = q.asText(d + 4);
        break;
    case 3:
        v[cClientSmsPhone] = q.asText(d + 5);
        break;
    default:
        v[cClientSmsPhone] = QString();
        break;
    }
    v[cPriceMin] = optionalValue(c.priceMin);
    v[cPriceMax] = optionalValue(c.priceMax);
    v[cAreaMin] = optionalValue(c.areaMin);
    v[cAreaMax] = optionalValue(c.areaMax);
    v[cRoomsMin] = optionalValue(c.roomsMin);
    v[cRoomsMax] = optionalValue(c.roomsMax);
    v[cBathroomsMin] = optionalValue(c.bathroomsMin);
    v[cBathroomsMax] = optionalValue(c.bathroomsMax);
    v[cBedroomsMin] = optionalValue(c.bedroomsMin);
    v[cBedroomsMax] = optionalValue(c.bedroomsMax);
    v[cLocality] = optionalValue(c.locality);
    v[cGarage] = optionalValue(c.garage);
    v[cBalcony] = optionalValue(c.balcony);
    v[cTerrace] = optionalValue(c.terrace);
    v[cCellar] = optionalValue(c.cellar);
    v[cGarden] = optionalValue(c.garden);
    v[cOpenSpace] = optionalValue(c.openSpace);
    v[cCondition] = optionalValue(c.condition);
    v[cLift] = optionalValue(c.lift);
    v[cAirConditioning] = optionalValue(c.airConditioning);
    v[cSource] = q.value(d + 7);
    if (!q.isNull(d + 8)) {
        r.changed = q.asTimestamp(d + 8);
        if (!SqlSemantics::isZeroDate(r.changed))
            v[cChanged] = r.changed;
    }
    v[cNotes] = q.value(d + 9);
    return r;
}

// The names in their order, each after ", " unless the summary is still empty.
QString summary(const QStringList &names)
{
    QString s;
    for (const QString &name : names) {
        if (!s.isEmpty())
            s += QStringLiteral(", ");
        s += name;
    }
    return s;
}

void attachLists(Request &r, MatchDataLoader::RequestLists lists)
{
    r.row.values[cListingTypes] = summary(lists.listingTypeNames);
    r.row.values[cPropertyTypes] = summary(lists.propertyTypeNames);
    r.row.values[cTowns] = summary(lists.townNames);
    r.criteria.townIds = std::move(lists.townIds);
    r.criteria.listingTypeIds = std::move(lists.listingTypeIds);
    r.criteria.propertyTypeIds = std::move(lists.propertyTypeIds);
}

void complete(MemTableRow &row, QList<int> matches, const SendStatistics &sends)
{
    row.values[cMatchCount] = int(matches.size());
    row.matches = std::move(matches);
    row.values[cSendCount] = sends.recipients;
    // No message sent: the maximum is null (a zero date counts as none).
    if (sends.lastSent.isValid() && !SqlSemantics::isZeroDate(sends.lastSent))
        row.values[cLastSent] = sends.lastSent;
    row.fitTo(requestColumns());
}

} // namespace

RequestTableSource::RequestTableSource(platform::db::Database &database) : m_database(database) {}

const QList<MemTableColumn> &RequestTableSource::columns() const
{
    return requestColumns();
}

QString RequestTableSource::fillCaption() const
{
    return QStringLiteral("Calcolo Incroci su Richieste");
}

std::vector<MemTableRow> RequestTableSource::fill(const MemTableView &view,
                                                  desk::common::Progress &progress)
{
    Transaction t(m_database, platform::db::TransactionMode::ReadOnly);
    const QList<int> *ids = view.isFullList() ? nullptr : &view.ids();
    std::vector<Request> requests;
    MatchDataLoader::forEachRow(t, requestSelect(), QStringLiteral("R.ID_RICHIESTA"), ids,
                                [&](const Query &q) { requests.push_back(readRequest(q)); });
    if (view.isFullList()) {
        std::sort(requests.begin(), requests.end(),
                  [](const Request &a, const Request &b) { return a.criteria.id < b.criteria.id; });
    } else {
        // "order by DATA_ULT_MODIFICA": no time first, equal times by ID.
        std::sort(requests.begin(), requests.end(), [](const Request &a, const Request &b) {
            if (a.changed.isValid() != b.changed.isValid())
                return !a.changed.isValid();
            if (a.changed != b.changed)
                return a.changed < b.changed;
            return a.criteria.id < b.criteria.id;
        });
    }

    desk::common::ProgressScope scope(progress, fillCaption(), int(requests.size()));
    QHash<int, MatchDataLoader::RequestLists> lists = MatchDataLoader::requestLists(t, ids, true);
    MatchIndex index;
    for (const ListingCriteria &l : MatchDataLoader::activeListings(t))
        index.putListing(l);
    const QHash<int, SendStatistics> sends = MatchDataLoader::sendsByRequest(t);
    t.commit();

    std::vector<MemTableRow> rows;
    rows.reserve(requests.size());
    for (Request &r : requests) {
        attachLists(r, lists.take(r.criteria.id));
        complete(r.row, index.listingsMatching(r.criteria), sends.value(r.criteria.id));
        rows.push_back(std::move(r.row));
        scope.step();
    }
    return rows;
}

std::optional<MemTableRow> RequestTableSource::fillRow(int id)
{
    Transaction t(m_database, platform::db::TransactionMode::ReadOnly);
    std::optional<Request> request;
    const QList<int> ids{id};
    MatchDataLoader::forEachRow(t, requestSelect(), QStringLiteral("R.ID_RICHIESTA"), &ids,
                                [&](const Query &q) { request = readRequest(q); });
    if (!request)
        return std::nullopt;
    attachLists(*request, MatchDataLoader::requestLists(t, &ids, true).take(id));
    MatchIndex index;
    for (const ListingCriteria &l : MatchDataLoader::activeListingsFor(t, request->criteria))
        index.putListing(l);
    const SendStatistics sends = MatchDataLoader::sendsOfRequest(t, id);
    t.commit();
    complete(request->row, index.listingsMatching(request->criteria), sends);
    return std::move(request->row);
}

bool RequestTableSource::isMatchOf(int id, const MemTableRow &row, int listingId)
{
    if (row.matches.contains(listingId))
        return true;
    // Not among the active listings it matches: only an inactive listing can still hold the
    // request among its own matches.
    Transaction t(m_database, platform::db::TransactionMode::ReadOnly);
    const QList<int> listingIds{listingId};
    std::optional<ListingCriteria> listing;
    MatchDataLoader::forEachRow(
        t,
        QStringLiteral("select %1 from ANNUNCI_IMMOBILI AI")
            .arg(MatchDataLoader::listingColumns(QStringLiteral("AI."))),
        QStringLiteral("AI.ID_ANNUNCIO_IMMOBILE"), &listingIds,
        [&](const Query &q) { listing = MatchDataLoader::readListing(q, 0); });
    if (!listing || MatchRules::isActive(listing->inactive)) {
        t.commit();
        return false;
    }
    std::optional<Request> request;
    const QList<int> ids{id};
    MatchDataLoader::forEachRow(t, requestSelect(), QStringLiteral("R.ID_RICHIESTA"), &ids,
                                [&](const Query &q) { request = readRequest(q); });
    if (request)
        attachLists(*request, MatchDataLoader::requestLists(t, &ids, false).take(id));
    t.commit();
    return request && MatchRules::matches(*listing, request->criteria);
}

} // namespace desk::data
