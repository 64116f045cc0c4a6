/*
 * Builds the client search statement over CLIENTI and binds its parameters from the filter bar.
 * sql joins columns(), whereLine and orderLine; bind must run on a query made from the same
 * values, because whereLine names a parameter only for each non-empty text and bind binds exactly
 * those. Conditions compare upper() of the column with the typed text, which the edits already
 * upper-case.
 */
#include "desk/clients/ClientSearchQuery.h"

#include "platform/db/Query.h"

namespace desk::clients {

namespace {

// Every typed text is compared through this cast, wider than the edits allow.
QString like(const char *column, const char *parameter)
{
    // like("CITTA", "CITTA") gives "upper(CITTA) like cast(:CITTA as varchar(300))".
    return QStringLiteral("upper(%1) like cast(:%2 as varchar(300))")
        .arg(QLatin1String(column), QLatin1String(parameter));
}

bool has(const QString &text)
{
    // An empty edit adds neither a condition nor a parameter.
    return !text.isEmpty();
}

} // namespace

const QStringList &ClientSearchQuery::columns()
{
    static const QStringList names = {
        "ID_CLIENTE",   "DESCR",       "TELEFONO1",      "TELEFONO2", "TELEFONO3",
        "FAX",          "EMAIL",       "INDIRIZZO",      "CAP",       "CITTA",
        "PROV",         "PARTITA_IVA", "CODICE_FISCALE", "REFERENTE", "SITO_WEB",
        "PROPRIETARIO", "NOTE",        "TEL_X_SMS",      "ID_STORICO"};
    return names;
}

bool ClientSearchQuery::isSortable(const QString &field)
{
    // A name outside columns() is not sortable either.
    return field != QLatin1String("NOTE") && columns().contains(field);
}

QString ClientSearchQuery::whereLine(const ClientFilterValues &v)
{
    QStringList parts;
    if (has(v.descr))
        parts << like("DESCR", "DESCR");
    // The three phone conditions share the one TELEFONO parameter, and the parentheses keep their
    // "or" apart from the outer " and ".
    if (has(v.phone))
        parts << QStringLiteral("(%1 or %2 or %3)")
                     .arg(like("TELEFONO1", "TELEFONO"), like("TELEFONO2", "TELEFONO"),
                          like("TELEFONO3", "TELEFONO"));
    if (has(v.email))
        parts << like("EMAIL", "EMAIL");
    if (has(v.address))
        parts << like("INDIRIZZO", "INDIRIZZO");
    if (has(v.city))
        parts << like("CITTA", "CITTA");
    if (has(v.referent))
        parts << like("REFERENTE", "REFERENTE");
    // Owner choice 2, or any value other than 0 and 1, adds no condition.
    if (v.owners == 0)
        parts << QStringLiteral("upper(PROPRIETARIO)='S'");
    else if (v.owners == 1)
        parts << QStringLiteral("upper(PROPRIETARIO)='N'");
    // Descr "ROSSI" with owners 0 gives "where upper(DESCR) like cast(:DESCR as varchar(300)) and
    // upper(PROPRIETARIO)='S'".
    return parts.isEmpty() ? QString()
                           : QStringLiteral("where ") + parts.join(QStringLiteral(" and "));
}

QString ClientSearchQuery::orderLine(const QString &field, searches::SortState state)
{
    // The field is written into the statement only after isSortable found it in columns(); any
    // other name falls back to ID_CLIENTE.
    if (state == searches::SortState::Unsorted || !isSortable(field))
        return QStringLiteral("order by ID_CLIENTE");
    return QStringLiteral("order by ") + field +
           (state == searches::SortState::Descending ? QStringLiteral(" desc") : QString());
}

QString ClientSearchQuery::sql(const ClientFilterValues &values, const QString &field,
                               searches::SortState state)
{
    QStringList select = columns();
    // The memo is read as its first 250 characters as varchar, and the alias keeps the name NOTE,
    // so the columns keep their order and names.
    select.replaceInStrings(QStringLiteral("NOTE"),
                            QStringLiteral("cast(substring(NOTE from 1 for 250) as "
                                           "varchar(250)) NOTE"));
    QString text =
        QStringLiteral("select ") + select.join(QLatin1Char(',')) + QStringLiteral(" from CLIENTI");
    const QString where = whereLine(values);
    if (!where.isEmpty())
        text += QLatin1Char(' ') + where;
    // With no filters and DESCR descending: "select ... from CLIENTI order by DESCR desc".
    return text + QLatin1Char(' ') + orderLine(field, state);
}

void ClientSearchQuery::bind(platform::db::Query &query, const ClientFilterValues &v)
{
    // Contains patterns wrap the text in "%"; the phone alone gets only a trailing "%", so "339"
    // matches a phone beginning with 339.
    const auto contains = [&query](const char *name, const QString &text) {
        if (has(text))
            query.bindText(QString::fromLatin1(name), QLatin1Char('%') + text + QLatin1Char('%'));
    };
    contains("DESCR", v.descr);
    if (has(v.phone))
        query.bindText(QStringLiteral("TELEFONO"), v.phone + QLatin1Char('%'));
    contains("EMAIL", v.email);
    contains("INDIRIZZO", v.address);
    contains("CITTA", v.city);
    contains("REFERENTE", v.referent);
}

} // namespace desk::clients
