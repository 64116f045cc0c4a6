/*
 * Lists the columns of table ANNUNCI_IMMOBILI with their kinds, and derives the insert and update
 * statements from that one list. Each statement uses the column name as its parameter name, so a
 * caller binds every value by the name found in all(). The list is built once and never changed,
 * so its order is fixed and the pointers find() returns stay valid for the program's run.
 */
#include "desk/listings/ListingColumns.h"

#include <QStringList>

namespace desk::listings {

namespace {

using K = ListingColumnKind;

QList<ListingColumn> makeColumns()
{
    // The order of this table is the order of all(). It is therefore also the order of the column
    // and parameter lists in the insert, and of the assignments in the update.
    const struct {
        const char *name;
        K kind;
    } table[] = {
        {"ID_ANNUNCIO_IMMOBILE", K::Integer},
        {"ID_CLIENTE", K::Integer},
        {"ID_COMUNE", K::Integer},
        {"ID_TIPOLOGIA_IMMOBILE", K::Integer},
        {"ID_TIPOLOGIA_ANNUNCIO", K::Integer},
        {"RIFERIMENTO", K::Text},
        {"PREZZO", K::Currency},
        {"NOTE_PREZZO", K::Text},
        {"PREZZO_VISIBILE", K::Text},
        {"MQ", K::Double},
        {"NR_LOCALI", K::Double},
        {"NOTE_LOCALI", K::Text},
        {"NR_SERVIZI", K::Double},
        {"LOCALITA", K::Text},
        {"INDIRIZZO", K::Text},
        {"NUM_CIVICO", K::Text},
        {"DESCRIZIONE", K::Memo},
        {"DATA_INSERIMENTO", K::Timestamp},
        {"DATA_AGGIORNAMENTO", K::Timestamp},
        {"PRIORITA", K::Integer},
        {"MAPPA", K::Text},
        {"NCOSTRUZIONESN", K::Text},
        {"NR_CAMERE", K::Integer},
        {"BOX_AUTO", K::Text},
        {"MQ_BOX", K::Double},
        {"BALCONE", K::Text},
        {"LUOGO_X_APPUNTAMENTO", K::Text},
        {"TERRAZZO", K::Text},
        {"MANSARDA", K::Text},
        {"CANTINA", K::Text},
        {"GIARDINO", K::Text},
        {"MQ_GIARDINO", K::Double},
        {"UNITA_IMMOBILIARE", K::Integer},
        {"PIANO", K::Text},
        {"TOTALE_PIANI", K::Integer},
        {"SPESE_COND_MENSILI", K::Currency},
        {"CONDIZIONI", K::Text},
        {"ASCENSORE", K::Text},
        {"CUCINA", K::Text},
        {"RISCALDAMENTO", K::Text},
        {"CONDIZIONATORE", K::Text},
        {"INDIRIZZO_VISIBILE", K::Text},
        {"DISPONIBILITA", K::Text},
        {"DESCRIZIONE_TED", K::Memo},
        {"DESCRIZIONE_ING", K::Memo},
        {"DESCRIZIONE_FRA", K::Memo},
        {"DESCRIZIONE_SPA", K::Memo},
        {"DESCRIZIONE_VETRINA", K::Memo},
        {"NOTE", K::Memo},
        {"CAP_ANNUNCIO", K::Text},
        {"COORD_LONG", K::Integer},
        {"COORD_LAT", K::Integer},
        {"FOTOSN", K::Text},
        {"ELIMINATO", K::Text},
        {"SOGGIORNO", K::Text},
        {"STUDIO", K::Text},
        {"RIPOSTIGLIO", K::Text},
        {"TAVERNA", K::Text},
        {"SOFFITTA", K::Text},
        {"SOPPALCO", K::Text},
        {"NR_CAMERE_DOPPIE", K::Integer},
        {"NR_SERVIZI_FINESTR", K::Integer},
        {"ARREDATO", K::Text},
        {"CATEGORIA_ANNUNCIO", K::Text},
    };
    // The names are plain ASCII, so reading them as Latin-1 keeps them unchanged.
    QList<ListingColumn> columns;
    for (const auto &entry : table)
        columns.append({QString::fromLatin1(entry.name), entry.kind});
    return columns;
}

// The key and the insertion date are written by the insert only. The update leaves both as stored
// and uses the key in its condition instead.
const QString kKey = QStringLiteral("ID_ANNUNCIO_IMMOBILE");
const QString kInsertedAt = QStringLiteral("DATA_INSERIMENTO");

} // namespace

const QList<ListingColumn> &ListingColumns::all()
{
    static const QList<ListingColumn> columns = makeColumns();
    return columns;
}

const ListingColumn *ListingColumns::find(const QString &name)
{
    // A linear scan with an exact, case-sensitive match; it returns nullptr for a name not in the
    // list.
    for (const ListingColumn &column : all()) {
        if (column.name == name)
            return &column;
    }
    return nullptr;
}

QString ListingColumns::insertSql()
{
    QStringList names;
    QStringList parameters;
    for (const ListingColumn &column : all()) {
        names << column.name;
        parameters << QLatin1Char(':') + column.name;
    }
    // This reads "INSERT INTO ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE,ID_CLIENTE,...) VALUES
    // (:ID_ANNUNCIO_IMMOBILE,:ID_CLIENTE,...)", with all 64 columns in table order.
    return QStringLiteral("INSERT INTO ANNUNCI_IMMOBILI (%1) VALUES (%2)")
        .arg(names.join(QLatin1Char(',')), parameters.join(QLatin1Char(',')));
}

QStringList ListingColumns::updatedColumns()
{
    QStringList names;
    for (const ListingColumn &column : all()) {
        if (column.name != kKey && column.name != kInsertedAt)
            names << column.name;
    }
    return names;
}

QString ListingColumns::updateSql()
{
    QStringList sets;
    for (const QString &name : updatedColumns())
        sets << name + QStringLiteral("=:") + name;
    // With the 62 updated columns this reads "UPDATE ANNUNCI_IMMOBILI SET
    // ID_CLIENTE=:ID_CLIENTE,ID_COMUNE=:ID_COMUNE,... WHERE
    // (ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE)", so the key is bound once, for the condition.
    return QStringLiteral("UPDATE ANNUNCI_IMMOBILI SET %1 WHERE (%2=:%2)")
        .arg(sets.join(QLatin1Char(',')), kKey);
}

QString ListingColumns::loadSql()
{
    // Only the listing's own columns and the two the editor needs of the joined tables: the
    // town's and the type's tables share column names with the listing.
    return QStringLiteral(
        "select AI.*,C.NOME,TI.ID_MACRO_TIPOLOGIA from ANNUNCI_IMMOBILI AI join COMUNI C on "
        "C.ID_COMUNE=AI.ID_COMUNE join TIPOLOGIE_IMMOBILI TI on "
        "TI.ID_TIPOLOGIA_IMMOBILE=AI.ID_TIPOLOGIA_IMMOBILE where "
        "AI.ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE");
}

} // namespace desk::listings
