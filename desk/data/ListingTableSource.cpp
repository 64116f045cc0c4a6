/*
 * Supplies the listing table to MatchTableSource: its column layout, its fill caption, the reads
 * that fill its rows, and the columns the matching writes. Each read runs listingSelect, whose
 * leading columns are MatchDataLoader's criteria and whose tail is display columns read by offset.
 * readListing turns each result row into both a ListingCriteria and a ColumnStore row. A full read
 * splits the listings by ID into two halves, each into its own part. A read for given ids is one
 * query.
 */
#include "desk/data/ListingTableSource.h"

#include "desk/data/ClientText.h"
#include "desk/data/MatchDataLoader.h"
#include "desk/data/TextDecoder.h"

#include "platform/db/Query.h"

namespace desk::data {

using platform::db::Query;

namespace {

using Column = MemTableColumn;
using Type = MemTableColumn::Type;

// Positions of the columns of MemTableAnnunci.
enum ListingColumn : int {
    // Each name's value is its column's index in the list makeColumns builds.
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
    // The count of columns, used to size the list.
    kColumns
};

// Columns given an empty label are the ones shown without a caption.
Column col(const char *name, const QString &label, Type type, int size = 0)
{
    return MemTableColumn::make(name, label, type, size);
}

QList<Column> makeColumns()
{
    // The list is sized first and each slot is set by its enum index, so the assignments' order
    // does not matter.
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
    // Display is set after make, overriding what make gave.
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
    // readListing never writes this column. It is hidden and carries Derivation::MatchIdLines.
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
    // Derived from DESCRIZIONE, named as its source by sourceColumn.
    c[cShortDescription].derivation = Column::Derivation::ShortDescription;
    c[cShortDescription].sourceColumn = cDescription;
    for (int repeated :
         {cTown, cPropertyType, cListingType, cPriceNote, cLocality, cPhotos, cGarage, cBalcony,
          cTerrace, cCellar, cGarden, cCondition, cLift, cAirConditioning, cInactive})
        c[repeated].repeats = true;
    return c;
}

// The listing query: the criteria columns first (MatchDataLoader), then the display ones.
// Inner joins: a listing without its client, town or types is not listed (the schema's keys
// keep every listing joined). For given IDs, "+0" keeps the engine from starting at a type
// table and scanning every listing of the type: it starts from the IDs.
QString listingSelect(bool forIds)
{
    // With forIds, each join's key on AI gets "+0", for example "CL.ID_CLIENTE=AI.ID_CLIENTE+0".
    // Without ids it is empty.
    const QString own = forIds ? QStringLiteral("+0") : QString();
    // The order of the display columns fixes readListing's offsets from d. d is ID_CLIENTE, d+1 to
    // d+5 are the client's five fields, d+6 is the town and d+7 and d+8 the type names. The
    // remaining columns follow in order up to d+20, NOTE. Inserting a column shifts every later
    // offset.
    return QStringLiteral(
               "select %1, AI.ID_CLIENTE, CL.DESCR, CL.EMAIL, CL.TELEFONO1, CL.TELEFONO2, "
               "CL.TELEFONO3, CO.NOME, TI.DESCRIZIONE, TA.DESCRIZIONE, AI.RIFERIMENTO, "
               "AI.PRIORITA, AI.SPESE_COND_MENSILI, AI.NOTE_PREZZO, AI.FOTOSN, AI.MQ_BOX, "
               "AI.MQ_GIARDINO, AI.DESCRIZIONE, AI.DATA_INSERIMENTO, AI.DATA_AGGIORNAMENTO, "
               "AI.DESCRIZIONE_VETRINA, AI.NOTE "
               "from ANNUNCI_IMMOBILI AI "
               "join CLIENTI CL on CL.ID_CLIENTE=AI.ID_CLIENTE%2 "
               "join COMUNI CO on CO.ID_COMUNE=AI.ID_COMUNE%2 "
               "join TIPOLOGIE_ANNUNCI TA on TA.ID_TIPOLOGIA_ANNUNCIO=AI.ID_TIPOLOGIA_ANNUNCIO%2 "
               "join TIPOLOGIE_IMMOBILI TI on TI.ID_TIPOLOGIA_IMMOBILE=AI.ID_TIPOLOGIA_IMMOBILE%2")
        .arg(MatchDataLoader::listingColumns(QStringLiteral("AI.")), own);
}

void setNumber(ColumnStore &s, int row, int column, const Query &q, int c)
{
    // A null leaves the cell unset rather than writing 0.
    if (!q.isNull(c))
        s.setDouble(row, column, q.asDouble(c));
}

void setTimestamp(ColumnStore &s, int row, int column, const Query &q, int c)
{
    // A timestamp that reads as nothing leaves the cell unset.
    if (const std::optional<DayTime> when = DayTime::read(q, c))
        s.setDateTime(row, column, *when);
}

// One listing of the result: its row and its criteria.
void readListing(const Query &q, TextDecoder &texts, ColumnStore &s,
                 std::vector<ListingCriteria> &criteria)
{
    // The criteria take the columns before d.
    constexpr int d = MatchDataLoader::kListingColumns; // first display column
    // The shared columns below are taken from c, so the table shows exactly what the matching
    // tests.
    criteria.push_back(MatchDataLoader::readListing(q, 0, texts));
    const ListingCriteria &c = criteria.back();
    // The criteria and the store row are appended once each per result row, so within one part row
    // r goes with criteria[r].
    const int r = s.appendRow();
    s.setInt(r, cId, c.id);
    s.setInt(r, cClientId, q.asInt(d));
    // The client cell is composed from its five text fields through ClientText.
    s.setText(r, cClient,
              ClientText::of(texts.text(q, d + 1), texts.text(q, d + 2), texts.text(q, d + 3),
                             texts.text(q, d + 4), texts.text(q, d + 5)));
    s.setText(r, cTown, texts.text(q, d + 6));
    s.setInt(r, cPropertyTypeId, c.propertyTypeId);
    s.setText(r, cPropertyType, texts.text(q, d + 7));
    s.setInt(r, cListingTypeId, c.listingTypeId);
    s.setText(r, cListingType, texts.text(q, d + 8));
    s.setText(r, cReference, texts.unique(q, d + 9));
    // A null priority leaves the cell unset.
    if (!q.isNull(d + 10))
        s.setInt(r, cPriority, q.asInt(d + 10));
    s.setOptional(r, cPrice, c.price);
    setNumber(s, r, cCharges, q, d + 11);
    s.setText(r, cPriceNote, texts.text(q, d + 12));
    s.setOptional(r, cArea, c.area);
    s.setOptional(r, cRooms, c.rooms);
    s.setOptional(r, cBathrooms, c.bathrooms);
    s.setOptional(r, cBedrooms, c.bedrooms);
    s.setOptional(r, cLocality, c.locality);
    s.setText(r, cPhotos, texts.text(q, d + 13));
    s.setOptional(r, cGarage, c.garage);
    setNumber(s, r, cGarageArea, q, d + 14);
    s.setOptional(r, cBalcony, c.balcony);
    s.setOptional(r, cTerrace, c.terrace);
    s.setOptional(r, cCellar, c.cellar);
    s.setOptional(r, cGarden, c.garden);
    setNumber(s, r, cGardenArea, q, d + 15);
    s.setOptional(r, cCondition, c.condition);
    s.setOptional(r, cLift, c.lift);
    s.setOptional(r, cAirConditioning, c.airConditioning);
    s.setText(r, cDescription, texts.unique(q, d + 16));
    s.setOptional(r, cInactive, c.inactive);
    setTimestamp(s, r, cInserted, q, d + 17);
    setTimestamp(s, r, cChanged, q, d + 18);
    s.setText(r, cShopWindow, texts.unique(q, d + 19));
    s.setText(r, cNotes, texts.unique(q, d + 20));
}

const QList<Column> &listingColumns()
{
    // A function-local static: it is built once, on first call, and the language makes that
    // initialisation happen once even when first reached from several threads.
    static const QList<Column> columns = makeColumns();
    return columns;
}

} // namespace

ListingTableSource::ListingTableSource(platform::db::Database &database, MatchData *data)
    : MatchTableSource(database, data, RecordKind::Listings)
{
}

const QList<MemTableColumn> &ListingTableSource::columns() const
{
    return listingColumns();
}

QString ListingTableSource::fillCaption() const
{
    return QStringLiteral("Calcolo Incroci su Annunci");
}

// For given ids, a single read fills rows. Otherwise two reads fill rows and a part added to it.
std::vector<MatchTableSource::Read> ListingTableSource::rowReads(const QList<int> *ids, Rows &rows)
{
    // Captures into by reference and where by copy. The read fills whichever Rows it is given.
    const auto read = [ids](Rows &into, const QString &where) -> Read {
        return [ids, &into, where](platform::db::Transaction &t, TextDecoder &texts) {
            MatchDataLoader::forEachRow(t, listingSelect(ids != nullptr) + where,
                                        QStringLiteral("AI.ID_ANNUNCIO_IMMOBILE"), ids,
                                        [&](const Query &q) {
                                            // listings, store and viewOrder each gain one entry
                                            // per row, so the three stay the same length within a
                                            // part.
                                            readListing(q, texts, into.store, into.listings);
                                            // "order by PREZZO" in a match view
                                            into.viewOrder.push_back(into.listings.back().price);
                                        });
        };
    };
    if (ids)
        return {read(rows, QString())};
    // Every listing in two halves at once: the engine's fetch of these rows is what a full
    // fill waits for.
    const QString id = QStringLiteral("AI.ID_ANNUNCIO_IMMOBILE");
    // Each half fills its own Rows, the second through addPart, so the two reads never append to
    // the same store.
    return {read(rows, QStringLiteral(" where ") + MatchDataLoader::half(id, 0)),
            read(rows.addPart(), QStringLiteral(" where ") + MatchDataLoader::half(id, 1))};
}

MatchTableSource::OutputColumns ListingTableSource::outputColumns() const
{
    // Only these three columns are written by the matching and sending.
    return {cMatchCount, cSendCount, cLastSent};
}

} // namespace desk::data
