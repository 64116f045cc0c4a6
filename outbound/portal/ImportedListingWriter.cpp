/*
 * Copies one record of the portal's listing file into ANNUNCI_IMMOBILI through an insert or update
 * statement built from a fixed column table. kColumns gives every portal column its kind, its
 * width and, where the names differ, its table name. tableColumn yields the name used both in the
 * SQL and as the parameter, and bindColumn converts the record's value by kind and binds it under
 * that name. writeImportedListing looks up the owner, assembles the column list and statement,
 * binds the key, owner and portal id and then every column, and executes on the caller's
 * transaction.
 */
#include "outbound/portal/ImportedListingWriter.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/exchange/PortalCsvRecord.h"

#include <QStringList>

#include <cmath>

namespace outbound::portal {

namespace {

// How a file value is converted before binding: Integer to a 32-bit int, Amount and Number to a
// double (Amount rounded to cents), Date to a timestamp, Memo to uncut text, Text to text cut to
// `width`.
enum class Kind { Integer, Amount, Number, Text, Memo, Date };

struct Column {
    const char *name; // in the file and in the table, unless `table` is set
    Kind kind;
    // Characters kept of a Text column; the other kinds never pass a width on.
    int width = -1;
    // Table column and parameter name when it differs from the file's; such a column is bound as a
    // memo, though its text is still cut to `width`.
    const char *table = nullptr;
};

// The order here sets the order of the statement's columns and of the bindings; each name goes
// into the SQL as it stands, so it must be a real column of ANNUNCI_IMMOBILI.
constexpr Column kColumns[] = {
    {"ID_COMUNE", Kind::Integer},
    {"ID_TIPOLOGIA_IMMOBILE", Kind::Integer},
    {"ID_TIPOLOGIA_ANNUNCIO", Kind::Integer},
    {"RIFERIMENTO", Kind::Text, 35},
    {"PREZZO", Kind::Amount},
    {"NOTE_PREZZO", Kind::Text, 50},
    {"MQ", Kind::Amount},
    {"NR_LOCALI", Kind::Number},
    {"NOTE_LOCALI", Kind::Text, 255},
    {"NR_SERVIZI", Kind::Number},
    {"LOCALITA", Kind::Text, 255},
    {"INDIRIZZO", Kind::Text, 255},
    {"NUM_CIVICO", Kind::Text, 10},
    {"DESCRIZIONE", Kind::Memo},
    {"DATA_INSERIMENTO", Kind::Date},
    {"DATA_AGGIORNAMENTO", Kind::Date},
    {"FOTOSN", Kind::Text, 1},
    {"PRIORITA", Kind::Integer},
    {"MAPPA", Kind::Text, 1},
    {"ID_SOTTO_TIPOLOGIA_IMMOBILE", Kind::Integer},
    {"NCOSTRUZIONESN", Kind::Text, 1},
    {"CATEGORIA_ANNUNCIO", Kind::Text, 20},
    {"NR_CAMERE", Kind::Integer},
    {"BOX_AUTO", Kind::Text, 20},
    {"MQ_BOX", Kind::Amount},
    {"BALCONE", Kind::Text, 1},
    {"TERRAZZO", Kind::Text, 1},
    {"MANSARDA", Kind::Text, 1},
    {"CANTINA", Kind::Text, 1},
    {"GIARDINO", Kind::Text, 20},
    {"MQ_GIARDINO", Kind::Amount},
    {"UNITA_IMMOBILIARE", Kind::Integer},
    {"PIANO", Kind::Text, 20},
    {"TOTALE_PIANI", Kind::Integer},
    {"SPESE_COND_MENSILI", Kind::Amount},
    {"CONDIZIONI", Kind::Text, 20},
    {"ASCENSORE", Kind::Text, 1},
    {"CUCINA", Kind::Text, 20},
    {"RISCALDAMENTO", Kind::Text, 20},
    {"CONDIZIONATORE", Kind::Text, 1},
    {"INDIRIZZO_VISIBILE", Kind::Text, 1},
    {"DISPONIBILITA", Kind::Text, 20},
    {"DESCRIZIONE_TED", Kind::Memo},
    {"DESCRIZIONE_ING", Kind::Memo},
    {"DESCRIZIONE_FRA", Kind::Memo},
    {"DESCRIZIONE_SPA", Kind::Memo},
    {"CAP_ANNUNCIO", Kind::Text, 5},
    {"TIPO_VACANZE", Kind::Integer},
    {"COORD_LONG", Kind::Integer},
    {"COORD_LAT", Kind::Integer},
    {"FOTOTHUMB", Kind::Text, 100},
    {"ELIMINATO", Kind::Text, 1},
    {"DESCRIZIONE_BREVE", Kind::Text, 255, "DESCRIZIONE_VETRINA"},
};

QString tableColumn(const Column &c)
{
    return QString::fromLatin1(c.table ? c.table : c.name);
}

void bindColumn(platform::db::Query &q, const Column &c,
                const platform::exchange::PortalCsvRecord &r)
{
    // The value is read under the file's name but bound under the table's, so the file's
    // DESCRIZIONE_BREVE fills :DESCRIZIONE_VETRINA.
    const QString file = QString::fromLatin1(c.name);
    const QString parameter = tableColumn(c);
    // A null in the file binds null, whatever the kind.
    if (r.isNull(file)) {
        q.bindNull(parameter);
        return;
    }
    switch (c.kind) {
    case Kind::Integer: {
        // A value that is not an integer binds null instead of failing the record; a kept one is
        // narrowed to 32 bits.
        const std::optional<qint64> value = r.integer(file);
        if (value)
            q.bindInt(parameter, qint32(*value));
        else
            q.bindNull(parameter);
        return;
    }
    case Kind::Amount:
    case Kind::Number: {
        std::optional<double> value = r.number(file);
        // Amounts keep two decimals: 3.14159 becomes round(314.159) / 100 = 3.14. A Number such as
        // NR_LOCALI is bound unrounded.
        if (value && c.kind == Kind::Amount)
            value = std::round(*value * 100.0) / 100.0;
        if (value)
            q.bindDouble(parameter, *value);
        else
            q.bindNull(parameter);
        return;
    }
    case Kind::Date:
        q.bindTimestamp(parameter, r.dateTime(file));
        return;
    case Kind::Memo:
        q.bindMemo(parameter, r.text(file));
        return;
    case Kind::Text:
        break;
    }
    // Only DESCRIZIONE_BREVE has `table` set, so it alone reaches bindMemo here, cut to 255
    // characters.
    if (c.table)
        q.bindMemo(parameter, r.text(file, c.width));
    else
        q.bindText(parameter, r.text(file, c.width));
}

} // namespace

qint32 writeImportedListing(platform::db::Transaction &transaction,
                            const platform::exchange::PortalCsvRecord &listing, qint32 localId,
                            qint32 portalId, qint32 fallbackClient)
{
    // When no client has that ID_STORICO, the value converts to 0, and the listing goes to
    // fallbackClient below.
    const qint32 owner =
        platform::db::selectValue(transaction,
                                  QStringLiteral("select ID_CLIENTE from CLIENTI where "
                                                 "ID_STORICO=?"),
                                  {qint32(listing.integerOr(QStringLiteral("ID_PROPRIETARIO"), 0))})
            .toInt();
    // ID_CLIENTE and ID_STORICO come first, then the file's columns in kColumns order; each entry
    // serves as both the column and its parameter name.
    QStringList columns{QStringLiteral("ID_CLIENTE"), QStringLiteral("ID_STORICO")};
    for (const Column &c : kColumns)
        columns << tableColumn(c);
    // Only a new listing sets PREZZO_VISIBILE and ESPORTATO; an update leaves the local values
    // alone.
    const bool isNew = localId == 0;
    if (isNew)
        columns << QStringLiteral("PREZZO_VISIBILE") << QStringLiteral("ESPORTATO");
    // The statement is made of this file's column names only.
    QString sql;
    // For example: insert into ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE, ID_CLIENTE, ID_STORICO,
    // ID_COMUNE, ...) values (:ID_ANNUNCIO_IMMOBILE, :ID_CLIENTE, :ID_STORICO, :ID_COMUNE, ...).
    if (isNew) {
        sql = QStringLiteral("insert into ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE, ") +
              columns.join(QStringLiteral(", ")) +
              QStringLiteral(") values (:ID_ANNUNCIO_IMMOBILE, :") +
              columns.join(QStringLiteral(", :")) + QLatin1Char(')');
    } else {
        // The update sets every listed column, so a column that is null in the file replaces the
        // local value with null.
        QStringList assignments;
        for (const QString &c : columns)
            assignments << c + QStringLiteral("=:") + c;
        sql = QStringLiteral("update ANNUNCI_IMMOBILI set ") +
              assignments.join(QStringLiteral(", ")) +
              QStringLiteral(" where ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE");
    }
    // A key is drawn from the generator only for a new listing; an update keeps localId.
    const qint32 id = isNew ? qint32(platform::db::generatorValue(
                                  transaction, QStringLiteral("GEN_ANNUNCI_IMMOBILI_ID")))
                            : localId;
    platform::db::Query q(transaction, sql);
    q.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), id);
    q.bindInt(QStringLiteral("ID_CLIENTE"), owner != 0 ? owner : fallbackClient);
    q.bindInt(QStringLiteral("ID_STORICO"), portalId);
    for (const Column &c : kColumns)
        bindColumn(q, c, listing);
    if (isNew) {
        q.bindText(QStringLiteral("PREZZO_VISIBILE"), QStringLiteral("S"));
        q.bindText(QStringLiteral("ESPORTATO"), QStringLiteral("N"));
    }
    q.execute();
    // An update that touched no row means the local listing disappeared after it was looked up;
    // throwing keeps the caller from recording a key that no row has.
    if (!isNew && q.rowsAffected() == 0) {
        throw platform::db::DbError(
            QStringLiteral("L'annuncio da sostituire è stato eliminato nel frattempo"));
    }
    return id;
}

} // namespace outbound::portal
