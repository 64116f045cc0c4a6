/*
 * Inserts test rows into the shipped schema through one borrowed transaction. For most record
 * types it first takes a key from the table's generator, then inserts with that key and fixed
 * filler values, and returns the key so that callers can chain records: client, then listing, then
 * photo or video. message inserts with no key and leaves the key to the database, and appointment
 * builds a text key from a per-object counter. Foreign keys are only passed through, so callers
 * create parent rows first in the same transaction. Nothing here commits; the caller decides.
 */
#include "SampleRecords.h"

#include "platform/db/Query.h"

using platform::db::executeStatement;
using platform::db::generatorValue;

namespace tests {

int SampleRecords::client(const QString &name)
{
    // The key is read from the generator before the insert, so it can be returned without reading
    // the row back.
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_CLIENTI_ID")));
    // The phone number is fixed filler; only the name varies between clients.
    executeStatement(m_t,
                     QStringLiteral("insert into CLIENTI (ID_CLIENTE, DESCR, TELEFONO1) "
                                    "values (?, ?, '0491234567')"),
                     {id, name});
    return id;
}

int SampleRecords::listing(int clientId, int townId, const QVariant &locality)
{
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_ANNUNCI_IMMOBILI_ID")));
    // Listing type 1 and kApartment are fixed; RIFERIMENTO is derived from the key, e.g. key 42
    // gives RIF-42, so references differ per listing; an invalid locality variant is passed for
    // LOCALITA as it stands.
    executeStatement(
        m_t,
        QStringLiteral("insert into ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE, "
                       "ID_CLIENTE, ID_COMUNE, ID_TIPOLOGIA_IMMOBILE, "
                       "ID_TIPOLOGIA_ANNUNCIO, RIFERIMENTO, PREZZO, LOCALITA, "
                       "ELIMINATO) values (?, ?, ?, ?, 1, ?, 150000, ?, 'N')"),
        {id, clientId, townId, kApartment, QStringLiteral("RIF-%1").arg(id), locality});
    return id;
}

int SampleRecords::request(int clientId)
{
    // The request row is written first because the three link rows below refer to it by
    // ID_RICHIESTA.
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_RICHIESTE_ID")));
    executeStatement(m_t,
                     QStringLiteral("insert into RICHIESTE (ID_RICHIESTA, ID_CLIENTE, "
                                    "PREZZO_MAX) values (?, ?, 200000)"),
                     {id, clientId});
    // Listing type 1, matching the type that listing() writes.
    executeStatement(m_t,
                     QStringLiteral("insert into RICHIESTE_TIP_ANNUNCI (ID_RICHIESTA, "
                                    "ID_TIP_ANNUNCIO) values (?, 1)"),
                     {id});
    // Property type kApartment, the same type that listing() uses.
    executeStatement(m_t,
                     QStringLiteral("insert into RICHIESTE_TIP_IMMOBILI (ID_RICHIESTA, "
                                    "ID_TIP_IMMOBILE) values (?, ?)"),
                     {id, kApartment});
    // Town kTown, the default town of listing().
    executeStatement(m_t,
                     QStringLiteral("insert into RICHIESTE_COMUNI (ID_RICHIESTA, ID_COMUNE) "
                                    "values (?, ?)"),
                     {id, kTown});
    return id;
}

int SampleRecords::photo(int listingId)
{
    // The key comes from GEN_PHOTOGALLERY_ID, the same generator the keyless-insert test in
    // SchemaTest shares with database-assigned keys.
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_PHOTOGALLERY_ID")));
    executeStatement(m_t,
                     QStringLiteral("insert into PHOTOGALLERY (ID_PHOTOGALLERY, "
                                    "ID_ANNUNCIO_IMMOBILE, PATH_IMAGE, INVIATA, PLANIMETRIA, "
                                    "PRINCIPALE) values (?, ?, 'foto.jpg', 'N', 'N', 'N')"),
                     {id, listingId});
    return id;
}

int SampleRecords::video(int listingId)
{
    // Same pattern as photo, with the video generator and a fixed title.
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_VIDEOGALLERY_ID")));
    executeStatement(m_t,
                     QStringLiteral("insert into VIDEOGALLERY (ID_VIDEOGALLERY, "
                                    "ID_ANNUNCIO_IMMOBILE, TITOLO, INVIATA) "
                                    "values (?, ?, 'Visita', 'N')"),
                     {id, listingId});
    return id;
}

void SampleRecords::message(int listingId, int requestId)
{
    // No key is passed, so the row's key is left to the database; the listing and request keys
    // must already exist.
    executeStatement(m_t,
                     QStringLiteral("insert into RICHIESTE_EMAIL (ID_ANNUNCIO_IMMOBILE, "
                                    "ID_RICHIESTA, DATA_ORA, TIPO, EMAIL, OGGETTO) "
                                    "values (?, ?, current_timestamp, 'E', "
                                    "'cliente@example.invalid', 'Proposta')"),
                     {listingId, requestId});
}

QString SampleRecords::appointment(const QVariant &listingId, const QVariant &requestId)
{
    // Keys are text built from a template: the pre-incremented counter fills %1, so the first call
    // uses 1 and each call on the same object gets a different id, but the count restarts in every
    // new SampleRecords.
    const QString id = QStringLiteral("46371,5%1ABCDE").arg(++m_appointments);
    // Invalid listing or request variants are bound as null links, which the appointment test in
    // SchemaTest reads back.
    executeStatement(m_t,
                     QStringLiteral("insert into APPUNTAMENTI (ID, ID_ANNUNCIO_IMMOBILE, "
                                    "ID_RICHIESTA, INIZIO, FINE, DESCRIZIONE, AVVISO, "
                                    "MINUTI_AVVISO) values (?, ?, ?, '2026-12-15 10:00', "
                                    "'2026-12-15 11:00', 'Visita', 1, 15)"),
                     {id, listingId, requestId});
    return id;
}

int SampleRecords::magazine(const QString &name)
{
    // The magazine's email is fixed filler; only the description varies.
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_RIVISTE_ID")));
    executeStatement(m_t,
                     QStringLiteral("insert into RIVISTE (ID, DESCRIZIONE, EMAIL) "
                                    "values (?, ?, 'redazione@example.invalid')"),
                     {id, name});
    return id;
}

void SampleRecords::queueEntry(int magazineId, int listingId)
{
    const int id = int(generatorValue(m_t, QStringLiteral("GEN_INVII_RIVISTA_ID")));
    // The magazine and listing keys must already exist; FOTO is always 'S' here.
    executeStatement(m_t,
                     QStringLiteral("insert into INVII_RIVISTA (ID, ID_RIVISTA, "
                                    "ID_ANNUNCIO_IMMOBILE, FOTO) values (?, ?, ?, 'S')"),
                     {id, magazineId, listingId});
}

int selectInt(platform::db::Transaction &transaction, const QString &sql,
              const QVariantList &values)
{
    // Converted with QVariant::toInt, which yields 0 when the value cannot be converted.
    return platform::db::selectValue(transaction, sql, values).toInt();
}

} // namespace tests
