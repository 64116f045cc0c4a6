/*
 * Writes one client record of the portal's clients file into CLIENTI, updating the row with the
 * same ID_STORICO or inserting a new one. kColumns pairs each file column with its CLIENTI column
 * and width. fileColumns() lists those columns after ID_STORICO for the file reader, and import()
 * builds its statement from the same table, so the columns that are read and the columns that are
 * written stay the same.
 */
#include "outbound/portal/ClientImport.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/exchange/PortalCsvRecord.h"

namespace outbound::portal {

namespace {

struct Column {
    const char *file;  // the clients file's column
    const char *table; // CLIENTI's
    int width;         // -1: whole
};

// Only these columns are written, so any other CLIENTI column of an existing client keeps its
// value. The file's WEB goes into SITO_WEB.
constexpr Column kColumns[] = {
    {"DESCR", "DESCR", 128},
    {"TELEFONO1", "TELEFONO1", 64},
    {"TELEFONO2", "TELEFONO2", 64},
    {"TELEFONO3", "TELEFONO3", 64},
    {"EMAIL", "EMAIL", 128},
    {"WEB", "SITO_WEB", 128},
    {"INDIRIZZO", "INDIRIZZO", 128},
    {"CAP", "CAP", 5},
    {"CITTA", "CITTA", 128},
    {"PROV", "PROV", 2},
    {"PARTITA_IVA", "PARTITA_IVA", 11},
    {"CODICE_FISCALE", "CODICE_FISCALE", 16},
    {"REFERENTE", "REFERENTE", 128},
    {"NOTE", "NOTE", -1},
    {"PROPRIETARIO", "PROPRIETARIO", 1},
};

} // namespace

QStringList ClientImport::fileColumns()
{
    QStringList columns{QStringLiteral("ID_STORICO")};
    for (const Column &c : kColumns)
        columns << QString::fromLatin1(c.file);
    return columns;
}

void ClientImport::import(const platform::exchange::PortalCsvRecord &client)
{
    // integerOr falls back to 0, and that 0 is then looked up like any other key.
    const qint32 history = qint32(client.integerOr(QStringLiteral("ID_STORICO"), 0));
    const QVariant found = platform::db::selectValue(
        m_transaction, QStringLiteral("select ID_CLIENTE from CLIENTI where ID_STORICO=?"),
        {history});
    QString assignments;
    QString names;
    QString values;
    for (const Column &c : kColumns) {
        const QString column = QString::fromLatin1(c.table);
        // The loop builds, for example, "DESCR=:DESCR, TELEFONO1=:TELEFONO1, …" for the update.
        // names and values each start with ", " because they follow ID_STORICO in the insert.
        assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", ")) + column +
                       QStringLiteral("=:") + column;
        names += QStringLiteral(", ") + column;
        values += QStringLiteral(", :") + column;
    }
    // The statements are made of this file's column names only.
    platform::db::Query q(m_transaction,
                          found.isValid()
                              ? QStringLiteral("update CLIENTI set ") + assignments +
                                    QStringLiteral(" where ID_CLIENTE=:ID_CLIENTE")
                              : QStringLiteral("insert into CLIENTI (ID_CLIENTE, ID_STORICO") +
                                    names + QStringLiteral(") values (:ID_CLIENTE, :ID_STORICO") +
                                    values + QStringLiteral(")"));
    if (found.isValid()) {
        q.bindInt(QStringLiteral("ID_CLIENTE"), found.toInt());
    } else {
        // A new key is drawn from the generator only for an insert. An update keeps ID_CLIENTE and
        // ID_STORICO.
        q.bindInt(
            QStringLiteral("ID_CLIENTE"),
            qint32(platform::db::generatorValue(m_transaction, QStringLiteral("GEN_CLIENTI_ID"))));
        q.bindInt(QStringLiteral("ID_STORICO"), history);
    }
    for (const Column &c : kColumns) {
        const QString file = QString::fromLatin1(c.file);
        const QString column = QString::fromLatin1(c.table);
        // A null field stores NULL. A width of -1 binds the whole text as a memo, and any other
        // width cuts the text, so CAP keeps at most 5 characters and PROV 2.
        if (client.isNull(file))
            q.bindNull(column);
        else if (c.width < 0)
            q.bindMemo(column, client.text(file));
        else
            q.bindText(column, client.text(file, c.width));
    }
    q.execute();
}

} // namespace outbound::portal
