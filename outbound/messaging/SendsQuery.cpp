/*
 * Builds and runs the queries behind the lists of messages sent, and the header text of a request.
 * The list of a listing joins each send to its request's client, and the list of a request joins
 * it to the listing's reference. sortExpression maps the grid's column names to SQL; that mapping
 * decides both whether a column can be sorted and the order by clause appended to the query. Rows
 * are read into SendRow, with the column that differs between the lists held in other.
 * requestHeader runs three queries in the caller's transaction to describe a request.
 */
#include "outbound/messaging/SendsQuery.h"

#include "platform/db/Query.h"

#include <QHash>

namespace outbound::messaging {

namespace {

using desk::common::SortMarker;

// E.* brings the send's own columns. The client's name, phones and e-mail come along for the
// CLIENTE column, the e-mail as EMAIL_CL so it does not clash with the send's EMAIL.
const char *const kListingList =
    "select E.*,C.descr,C.telefono1,C.telefono2,C.telefono3,C.email EMAIL_CL "
    "from RICHIESTE_EMAIL E "
    "join RICHIESTE R on R.id_richiesta=E.id_richiesta "
    "join CLIENTI C on C.id_cliente=R.id_cliente "
    "where E.id_annuncio_immobile=:ID ";

// Here R is RICHIESTE_EMAIL itself, not RICHIESTE, so the sort expressions use R. for the send's
// columns in this list.
const char *const kRequestList = "select R.*,A.riferimento "
                                 "from RICHIESTE_EMAIL R "
                                 "join annunci_immobili A on "
                                 "A.id_annuncio_immobile=R.id_annuncio_immobile "
                                 "where R.ID_RICHIESTA=:ID ";

// The sortable columns and what they sort by.
QString sortExpression(SendsQuery::Of of, const QString &column)
{
    const char *alias = of == SendsQuery::Of::Listing ? "E." : "R.";
    static const QStringList own{QStringLiteral("DATA_ORA"), QStringLiteral("TIPO"),
                                 QStringLiteral("EMAIL"), QStringLiteral("PREZZO"),
                                 QStringLiteral("OGGETTO")};
    if (own.contains(column))
        return QLatin1String(alias) + column;
    if (of == SendsQuery::Of::Listing && column == QLatin1String("CLIENTE"))
        return QStringLiteral("C.DESCR"); // the calculated column sorts by the client's name
    if (of == SendsQuery::Of::Request && column == QLatin1String("RIFERIMENTO"))
        return QStringLiteral("A.RIFERIMENTO");
    // Any other name, such as CORPO or an empty one, has no expression and so is not sortable.
    return {};
}

} // namespace

QStringList SendsQuery::columns(Of of)
{
    return {QStringLiteral("DATA_ORA"),
            QStringLiteral("TIPO"),
            of == Of::Listing ? QStringLiteral("CLIENTE") : QStringLiteral("RIFERIMENTO"),
            QStringLiteral("EMAIL"),
            QStringLiteral("PREZZO"),
            QStringLiteral("OGGETTO"),
            QStringLiteral("CORPO")};
}

QString SendsQuery::title(const QString &column)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("DATA_ORA"), QStringLiteral("Data e Ora")},
        {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
        {QStringLiteral("CLIENTE"), QStringLiteral("Cliente Richiesta")},
        {QStringLiteral("RIFERIMENTO"), QStringLiteral("Riferimento Annuncio")},
        {QStringLiteral("EMAIL"), QStringLiteral("Destinatario")},
        {QStringLiteral("PREZZO"), QStringLiteral("Prezzo all'Invio")},
        {QStringLiteral("OGGETTO"), QStringLiteral("Oggetto")},
        {QStringLiteral("CORPO"), QStringLiteral("Messaggio")}};
    return titles.value(column, column);
}

bool SendsQuery::sortable(Of of, const QString &column)
{
    return !sortExpression(of, column).isEmpty();
}

QString SendsQuery::orderBy(Of of, const QString &column, SortMarker marker)
{
    const QString expression = sortExpression(of, column);
    // Without a usable sort the list shows newest first. For example, Listing with an unknown
    // column gives "order by E.DATA_ORA desc", and Listing with CLIENTE and Down gives "order by
    // C.DESCR desc".
    if (marker == SortMarker::None || expression.isEmpty())
        return QStringLiteral("order by ") + (of == Of::Listing ? "E" : "R") +
               QStringLiteral(".DATA_ORA desc");
    return QStringLiteral("order by ") + expression +
           (marker == SortMarker::Down ? QStringLiteral(" desc") : QString());
}

QList<SendRow> SendsQuery::load(platform::db::Transaction &transaction, Of of, int id,
                                const QString &column, SortMarker marker)
{
    // Both base queries end with a space, so the order by clause can be appended directly.
    const QString sql = QLatin1String(of == Of::Listing ? kListingList : kRequestList) +
                        orderBy(of, column, marker);
    platform::db::Query q(transaction, sql);
    q.bindInt(QStringLiteral("ID"), id);
    q.execute();
    QList<SendRow> rows;
    while (q.next()) {
        SendRow row;
        row.id = q.asInt("ID");
        row.listingId = q.asInt("ID_ANNUNCIO_IMMOBILE");
        row.requestId = q.asInt("ID_RICHIESTA");
        row.sentAt = q.asTimestamp("DATA_ORA");
        row.type = q.asText("TIPO");
        row.recipient = q.asText("EMAIL");
        row.price = q.asDouble("PREZZO");
        row.subject = q.asText("OGGETTO");
        row.body = q.asText("CORPO");
        // For a listing, other holds the client text built from the joined fields; for a request,
        // it holds the listing's reference.
        if (of == Of::Listing)
            row.other = clientText(q.asText("DESCR"), q.asText("TELEFONO1"), q.asText("TELEFONO2"),
                                   q.asText("TELEFONO3"), q.asText("EMAIL_CL"));
        else
            row.other = q.asText("RIFERIMENTO");
        rows << row;
    }
    return rows;
}

QString SendsQuery::clientText(const QString &descr, const QString &phone1, const QString &phone2,
                               const QString &phone3, const QString &email)
{
    if (!descr.isEmpty())
        return descr;
    QStringList parts;
    for (const QString &part : {phone1, phone2, phone3, email})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.join(QLatin1Char(' ')).left(128);
}

QString SendsQuery::typeText(const QString &type)
{
    // Only exactly "E" reads as e-mail; any other stored value, empty included, shows as SMS.
    return type == QLatin1String("E") ? QStringLiteral("EMail") : QStringLiteral("SMS");
}

QString SendsQuery::shortList(const QStringList &names)
{
    QString text;
    int count = 0;
    for (const QString &name : names) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += name;
        // After the second name ",ecc." is added and the rest are skipped, so "Roma", "Pisa",
        // "Lucca" gives "Roma,Pisa,ecc."; a single name gives that name alone.
        if (++count == 2) {
            text += QStringLiteral(",ecc.");
            break;
        }
    }
    return text;
}

SendsQuery::RequestHeader SendsQuery::requestHeader(platform::db::Transaction &transaction,
                                                    int requestId)
{
    RequestHeader header;
    QDateTime changed;
    {
        platform::db::Query q(
            transaction,
            QStringLiteral("select R.DATA_ULT_MODIFICA,CR.descr CLIENTE_RICHIESTA,CR.telefono1 "
                           "CR_TELEFONO1,CR.telefono2 CR_TELEFONO2,CR.telefono3 CR_TELEFONO3,"
                           "CR.email CR_EMAIL from RICHIESTE R left join CLIENTI CR on "
                           "CR.id_cliente=R.id_cliente where R.ID_RICHIESTA=:ID"));
        q.bindInt(QStringLiteral("ID"), requestId);
        q.execute();
        if (q.next()) {
            QStringList parts;
            for (const char *c :
                 {"CLIENTE_RICHIESTA", "CR_TELEFONO1", "CR_TELEFONO2", "CR_TELEFONO3", "CR_EMAIL"})
                parts << q.asText(QLatin1String(c)).trimmed();
            // Unlike clientText, the name and all the contacts are joined together, empty parts
            // included.
            header.client = parts.join(QLatin1Char(' '));
            changed = q.asTimestamp("DATA_ULT_MODIFICA");
        }
    }
    // Runs one query bound to the request's ID and returns its first column for each row, in the
    // query's order.
    auto names = [&](const char *sql) {
        platform::db::Query q(transaction, QLatin1String(sql));
        q.bindInt(QStringLiteral("ID_RICHIESTA"), requestId);
        q.execute();
        QStringList list;
        while (q.next())
            list << q.asText(0);
        return list;
    };
    const QString types = shortList(
        names("select TI.descrizione_plurale DESCR from RICHIESTE R left join "
              "RICHIESTE_TIP_IMMOBILI RT on RT.id_richiesta=R.id_richiesta left join "
              "TIPOLOGIE_IMMOBILI TI on TI.id_tipologia_immobile=RT.id_tip_immobile where "
              "R.id_richiesta=:ID_RICHIESTA order by RT.id"));
    const QString towns = shortList(
        names("select C.nome DESCR from RICHIESTE R left join RICHIESTE_COMUNI RC on "
              "RC.id_richiesta=R.id_richiesta left join COMUNI C on C.id_comune=RC.id_comune "
              "where R.id_richiesta=:ID_RICHIESTA order by RC.ID"));
    // The last change date appears as dd/MM/yyyy inside "(U.M. ...)". An invalid date, as when the
    // request is not found, leaves the parentheses holding only "U.M. ".
    header.request =
        QStringLiteral("Richiesta di ") + types + QStringLiteral(" a ") + towns +
        QStringLiteral(" (U.M. ") +
        (changed.isValid() ? changed.toString(QStringLiteral("dd/MM/yyyy")) : QString()) +
        QLatin1Char(')');
    return header;
}

} // namespace outbound::messaging
