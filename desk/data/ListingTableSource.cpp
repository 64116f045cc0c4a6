#include "desk/data/ListingTableSource.h"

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

// Positions of the columns of MemTableAnnunci.
enum ListingColumn : int {
    cId,
    cClientId,
    cClient,
    cTown,
    cMatchCount,
    cSendCount,
    cLastSent,
    cPropertyTypeId,
    cPropertyType,
    cListingTypeId,
    cListingType,
    cReference,
    cPriority,
    cPrice,
    cPriceNote,
    cCharges,
    cArea,
    cRooms,
    cBathrooms,
    cBedrooms,
    cLocality,
    cPhotos,
    cGarage,
    cGarageArea,
    cBalcony,
    cTerrace,
    cCellar,
    cGarden,
    cGardenArea,
    cCondition,
    cLift,
    cAirConditioning,
    cDescription,
    cMatchIds,
    cInactive,
    cInserted,
    cChanged,
    cShopWindow,
    cNotes,
    cShortDescription,
    kColumns
};

Column col(const char *name, const QString &label, Type type, int size = 0)
{
    return MemTableColumn::make(name, label, type, size);
}

QList<Column> makeColumns()
{
    QList<Column> c(kColumns);
    c[cId] = col("ID_ANNUNCIO_IMMOBILE", {}, Type::Integer);
    c[cClientId] = col("ID_CLIENTE", {}, Type::Integer);
    c[cClient] = col("CLIENTE", QStringLiteral("Cliente"), Type::Text, 128);
    c[cTown] = col("COMUNE", QStringLiteral("Comune"), Type::Text, 128);
    c[cMatchCount] = col("N_INCROCI", QStringLiteral("N° Incroci"), Type::Integer);
    c[cSendCount] = col("N_INVII", QStringLiteral("N° Invii"), Type::Integer);
    c[cLastSent] = col("DATA_ULT_INVIO", QStringLiteral("Data Ult. Invio"), Type::DateTime);
    c[cPropertyTypeId] = col("ID_TIPOLOGIA_IMMOBILE", {}, Type::Integer);
    c[cPropertyType] =
        col("TIPOLOGIA_IMMOBILE", QStringLiteral("Tipol. Immobile"), Type::Text, 255);
    c[cListingTypeId] = col("ID_TIPOLOGIA_ANNUNCIO", {}, Type::Integer);
    c[cListingType] = col("TIPOLOGIA_ANNUNCIO", QStringLiteral("Tipol. Annuncio"), Type::Text, 255);
    c[cReference] = col("RIFERIMENTO", QStringLiteral("Riferimento"), Type::Text, 35);
    c[cPriority] = col("PRIORITA", QStringLiteral("Priorità"), Type::Integer);
    c[cPriority].display = Column::Display::Priority;
    c[cPrice] = col("PREZZO", QStringLiteral("Prezzo"), Type::Float);
    c[cPrice].display = Column::Display::Currency;
    c[cPriceNote] = col("NOTE_PREZZO", QStringLiteral("Note Prezzo"), Type::Text, 50);
    c[cCharges] = col("SPESE_COND_MENSILI", QStringLiteral("Spese Cond."), Type::Float);
    c[cCharges].display = Column::Display::Currency;
    c[cArea] = col("MQ", QStringLiteral("Super. MQ"), Type::Float);
    c[cRooms] = col("NR_LOCALI", QStringLiteral("N° Locali"), Type::Float);
    c[cBathrooms] = col("NR_SERVIZI", QStringLiteral("N° Servizi"), Type::Float);
    c[cBedrooms] = col("NR_CAMERE", QStringLiteral("N° Camere"), Type::Integer);
    c[cLocality] = col("LOCALITA", QStringLiteral("Località"), Type::Text, 255);
    c[cPhotos] = col("FOTOSN", QStringLiteral("Foto S/N"), Type::Text, 1);
    c[cGarage] = col("BOX_AUTO", QStringLiteral("Box Auto"), Type::Text, 20);
    c[cGarageArea] = col("MQ_BOX", QStringLiteral("Box Mq."), Type::Float);
    c[cBalcony] = col("BALCONE", QStringLiteral("Balcone"), Type::Text, 1);
    c[cTerrace] = col("TERRAZZO", QStringLiteral("Terrazzo"), Type::Text, 1);
    c[cCellar] = col("CANTINA", QStringLiteral("Cantina"), Type::Text, 1);
    c[cGarden] = col("GIARDINO", QStringLiteral("Giardino"), Type::Text, 20);
    c[cGardenArea] = col("MQ_GIARDINO", QStringLiteral("Giardino Mq."), Type::Float);
    c[cCondition] = col("CONDIZIONI", QStringLiteral("Condizioni"), Type::Text, 20);
    c[cLift] = col("ASCENSORE", QStringLiteral("Ascensore"), Type::Text, 1);
    c[cAirConditioning] = col("CONDIZIONATORE", QStringLiteral("Condizionatore"), Type::Text, 1);
    c[cDescription] = col("DESCRIZIONE", QStringLiteral("Descrizione"), Type::Memo);
    c[cMatchIds] = col("ID_INCROCI", {}, Type::Memo);
    c[cMatchIds].hidden = true;
    c[cMatchIds].derivation = Column::Derivation::MatchIdLines;
    c[cInactive] = col("ELIMINATO", {}, Type::Text, 1);
    c[cInserted] = col("DATA_INSERIMENTO", QStringLiteral("Data Inserimento"), Type::DateTime);
    c[cChanged] = col("DATA_ULT_MODIFICA", QStringLiteral("Data Ult. Modifica"), Type::DateTime);
    c[cShopWindow] = col("DESCRIZIONE_VETRINA", QStringLiteral("Descrizione Vetrina"), Type::Memo);
    c[cNotes] = col("NOTE", QStringLiteral("Note"), Type::Memo);
    c[cShortDescription] =
        col("DESCR_ESPORTAZIONE", QStringLiteral("Descrizione"), Type::Text, 100);
    c[cShortDescription].derivation = Column::Derivation::ShortDescription;
    c[cShortDescription].sourceColumn = cDescription;
    return c;
}

// The listing query: the criteria columns first (MatchDataLoader), then the display ones.
// Inner joins: a listing without its client, town or types is not listed.
QString listingSelect()
{
    return QStringLiteral(
               "select %1, AI.ID_CLIENTE, CL.DESCR, CL.EMAIL, CL.TELEFONO1, CL.TELEFONO2, "
               "CL.TELEFONO3, CO.NOME, TI.DESCRIZIONE, TA.DESCRIZIONE, AI.RIFERIMENTO, "
               "AI.PRIORITA, AI.SPESE_COND_MENSILI, AI.NOTE_PREZZO, AI.FOTOSN, AI.MQ_BOX, "
               "AI.MQ_GIARDINO, AI.DESCRIZIONE, AI.DATA_INSERIMENTO, AI.DATA_AGGIORNAMENTO, "
               "AI.DESCRIZIONE_VETRINA, AI.NOTE "
               "from ANNUNCI_IMMOBILI AI "
               "join CLIENTI CL on CL.ID_CLIENTE=AI.ID_CLIENTE "
               "join COMUNI CO on CO.ID_COMUNE=AI.ID_COMUNE "
               "join TIPOLOGIE_ANNUNCI TA on TA.ID_TIPOLOGIA_ANNUNCIO=AI.ID_TIPOLOGIA_ANNUNCIO "
               "join TIPOLOGIE_IMMOBILI TI on TI.ID_TIPOLOGIA_IMMOBILE=AI.ID_TIPOLOGIA_IMMOBILE")
        .arg(MatchDataLoader::listingColumns(QStringLiteral("AI.")));
}

QVariant optionalValue(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant optionalValue(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant optionalValue(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant();
}

struct Listing {
    ListingCriteria criteria;
    MemTableRow row;
};

Listing readListing(const Query &q)
{
    constexpr int d = MatchDataLoader::kListingColumns; // first display column
    Listing l;
    l.criteria = MatchDataLoader::readListing(q, 0);
    const ListingCriteria &c = l.criteria;
    QList<QVariant> &v = l.row.values;
    v.resize(kColumns);
    v[cId] = c.id;
    v[cClientId] = q.value(d);
    v[cClient] = ClientText::of(q.asText(d + 1), q.asText(d + 2), q.asText(d + 3), q.asText(d + 4),
                                q.asText(d + 5));
    v[cTown] = q.value(d + 6);
    v[cPropertyTypeId] = c.propertyTypeId;
    v[cPropertyType] = q.value(d + 7);
    v[cListingTypeId] = c.listingTypeId;
    v[cListingType] = q.value(d + 8);
    v[cReference] = q.value(d + 9);
    v[cPriority] = q.value(d + 10);
    v[cPrice] = optionalValue(c.price);
    v[cPriceNote] = q.value(d + 12);
    v[cCharges] = q.value(d + 11);
    v[cArea] = optionalValue(c.area);
    v[cRooms] = optionalValue(c.rooms);
    v[cBathrooms] = optionalValue(c.bathrooms);
    v[cBedrooms] = optionalValue(c.bedrooms);
    v[cLocality] = optionalValue(c.locality);
    v[cPhotos] = q.value(d + 13);
    v[cGarage] = optionalValue(c.garage);
    v[cGarageArea] = q.value(d + 14);
    v[cBalcony] = optionalValue(c.balcony);
    v[cTerrace] = optionalValue(c.terrace);
    v[cCellar] = optionalValue(c.cellar);
    v[cGarden] = optionalValue(c.garden);
    v[cGardenArea] = q.value(d + 15);
    v[cCondition] = optionalValue(c.condition);
    v[cLift] = optionalValue(c.lift);
    v[cAirConditioning] = optionalValue(c.airConditioning);
    v[cDescription] = q.value(d + 16);
    v[cInactive] = optionalValue(c.inactive);
    v[cInserted] = q.value(d + 17);
    v[cChanged] = q.value(d + 18);
    v[cShopWindow] = q.value(d + 19);
    v[cNotes] = q.value(d + 20);
    return l;
}

void complete(MemTableRow &row, QList<int> matches, const SendStatistics &sends,
              const QList<Column> &columns)
{
    row.values[cMatchCount] = int(matches.size());
    row.matches = std::move(matches);
    row.values[cSendCount] = sends.recipients;
    // No message sent: the maximum is null (a zero date counts as none).
    if (sends.lastSent.isValid() && !SqlSemantics::isZeroDate(sends.lastSent))
        row.values[cLastSent] = sends.lastSent;
    row.fitTo(columns);
}

const QList<Column> &listingColumns()
{
    static const QList<Column> columns = makeColumns();
    return columns;
}

} // namespace

ListingTableSource::ListingTableSource(platform::db::Database &database) : m_database(database) {}

const QList<MemTableColumn> &ListingTableSource::columns() const
{
    return listingColumns();
}

QString ListingTableSource::fillCaption() const
{
    return QStringLiteral("Calcolo Incroci su Annunci");
}

std::vector<MemTableRow> ListingTableSource::fill(const MemTableView &view,
                                                  desk::common::Progress &progress)
{
    Transaction t(m_database, platform::db::TransactionMode::ReadOnly);
    std::vector<Listing> listings;
    MatchDataLoader::forEachRow(t, listingSelect(), QStringLiteral("AI.ID_ANNUNCIO_IMMOBILE"),
                                view.isFullList() ? nullptr : &view.ids(),
                                [&](const Query &q) { listings.push_back(readListing(q)); });
    if (view.isFullList()) {
        std::sort(listings.begin(), listings.end(),
                  [](const Listing &a, const Listing &b) { return a.criteria.id < b.criteria.id; });
    } else {
        // "order by PREZZO": no price first, then by price, equal prices by ID.
        std::sort(listings.begin(), listings.end(), [](const Listing &a, const Listing &b) {
            const auto &pa = a.criteria.price;
            const auto &pb = b.criteria.price;
            if (pa.has_value() != pb.has_value())
                return !pa.has_value();
            if (pa && *pa != *pb)
                return *pa < *pb;
            return a.criteria.id < b.criteria.id;
        });
    }

    desk::common::ProgressScope scope(progress, fillCaption(), int(listings.size()));
    MatchIndex index;
    for (const RequestCriteria &r : MatchDataLoader::allRequests(t))
        index.putRequest(r);
    const QHash<int, SendStatistics> sends = MatchDataLoader::sendsByListing(t);
    t.commit();

    std::vector<MemTableRow> rows;
    rows.reserve(listings.size());
    for (Listing &l : listings) {
        complete(l.row, index.requestsMatching(l.criteria), sends.value(l.criteria.id), columns());
        rows.push_back(std::move(l.row));
        scope.step();
    }
    return rows;
}

std::optional<MemTableRow> ListingTableSource::fillRow(int id)
{
    Transaction t(m_database, platform::db::TransactionMode::ReadOnly);
    std::optional<Listing> listing;
    const QList<int> ids{id};
    MatchDataLoader::forEachRow(t, listingSelect(), QStringLiteral("AI.ID_ANNUNCIO_IMMOBILE"), &ids,
                                [&](const Query &q) { listing = readListing(q); });
    if (!listing)
        return std::nullopt;
    const ListingCriteria &c = listing->criteria;
    MatchIndex index;
    for (const RequestCriteria &r :
         MatchDataLoader::requestsWanting(t, c.townId, c.listingTypeId, c.propertyTypeId))
        index.putRequest(r);
    const SendStatistics sends = MatchDataLoader::sendsOfListing(t, id);
    t.commit();
    complete(listing->row, index.requestsMatching(c), sends, columns());
    return std::move(listing->row);
}

bool ListingTableSource::isMatchOf(int, const MemTableRow &row, int requestId)
{
    // A request's matches are the active listings whose matches hold it.
    const QVariant inactive = row.values.value(cInactive);
    return MatchRules::isActive(inactive.isNull() ? std::nullopt
                                                  : std::optional<QString>(inactive.toString())) &&
           row.matches.contains(requestId);
}

} // namespace desk::data
