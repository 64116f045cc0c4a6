/*
 * Turns the place tables into lists of name and ID pairs through one shared query helper, run
 * inside the transaction the store was built with. Each public method supplies its select
 * statement, the ID column to read and, for all but nations, the parent ID bound as a named
 * parameter.
 */
#include "desk/places/PlaceStore.h"

#include "platform/db/Query.h"

namespace desk::places {

std::vector<PlaceItem> PlaceStore::read(const QString &sql, const QString &idColumn,
                                        const QString &parameter, int parameterValue)
{
    platform::db::Query query(m_transaction, sql);
    // An empty parameter name means the statement has no placeholder, as for nations, so nothing
    // is bound.
    if (!parameter.isEmpty())
        query.bindInt(parameter, parameterValue);
    query.execute();
    std::vector<PlaceItem> items;
    while (query.next())
        items.push_back({query.asText(QStringLiteral("NOME")), query.asInt(idColumn)});
    return items;
}

std::vector<PlaceItem> PlaceStore::nations()
{
    return read(QStringLiteral("select * from NAZIONI order by NOME"), QStringLiteral("ID_NAZIONE"),
                {}, 0);
}

std::vector<PlaceItem> PlaceStore::regions(int nationId)
{
    return read(QStringLiteral("select * from REGIONI where ID_NAZIONE=:ID_NAZIONE order by NOME"),
                QStringLiteral("ID_REGIONE"), QStringLiteral("ID_NAZIONE"), nationId);
}

std::vector<PlaceItem> PlaceStore::provinces(int regionId)
{
    return read(QStringLiteral("select * from PROVINCE where ID_REGIONE=:ID_REGIONE order by NOME"),
                QStringLiteral("ID_PROVINCIA"), QStringLiteral("ID_REGIONE"), regionId);
}

std::vector<PlaceItem> PlaceStore::provinceRows(int provinceId)
{
    return read(
        QStringLiteral("select * from COMUNI where ID_PROVINCIA=:ID_PROVINCIA order by NOME"),
        QStringLiteral("ID_COMUNE"), QStringLiteral("ID_PROVINCIA"), provinceId);
}

} // namespace desk::places
