/*
 * Turns the filter bar's plain values into a RowFilter, adding one clause for each value that is
 * set and skipping blank texts, bounds of 0 or less and out-of-range indexes. Small helpers decide
 * per value whether a clause is added. Three static lists give the combo texts whose indexes
 * ListingFilterValues holds; each is built once on first use and returned by reference.
 */
#include "desk/listings/ListingSearchFilter.h"

#include <cmath>

namespace desk::listings {

using desk::data::RowFilter;
using Op = RowFilter::Op;

namespace {

bool blank(const QString &text)
{
    // Text of only blanks counts as no choice; the callers still pass the untrimmed text to the
    // clause.
    return text.trimmed().isEmpty();
}

void addText(RowFilter &filter, const char *column, const QString &text)
{
    if (!blank(text))
        filter.add(QString::fromLatin1(column), Op::Equal, text);
}

// The lists of localities and references offer their texts in capitals, while listings
// keep them as typed or as the portal sent them: these compare ignoring case.
void addTextIgnoringCase(RowFilter &filter, const char *column, const QString &text)
{
    if (!blank(text))
        filter.add(QString::fromLatin1(column), Op::EqualIgnoringCase, text);
}

void addBound(RowFilter &filter, const char *column, Op op, double value)
{
    // A bound of 0 or less adds nothing; otherwise the fraction is cut, so a minimum price of
    // 99999.9 compares as PREZZO >= 99999.
    if (value > 0)
        filter.add(QString::fromLatin1(column), op, qint64(std::trunc(value)));
}

} // namespace

RowFilter ListingSearchFilter::build(const ListingFilterValues &v)
{
    RowFilter filter;
    // Only presence is tested: an empty optional means any client, while an ID of 0 still adds a
    // clause.
    if (v.clientId)
        filter.add(QStringLiteral("ID_CLIENTE"), Op::Equal, *v.clientId);
    addText(filter, "COMUNE", v.town);
    addText(filter, "TIPOLOGIA_IMMOBILE", v.propertyType);
    // Index 0 to 2 maps to type ID 1 to 3 (AFFITTO, index 1, gives ID 2); -1 or any index past the
    // list adds nothing.
    if (v.listingType >= 0 && v.listingType < listingTypes().size())
        filter.add(QStringLiteral("ID_TIPOLOGIA_ANNUNCIO"), Op::Equal, v.listingType + 1);
    addTextIgnoringCase(filter, "LOCALITA", v.locality);
    // Minimum and maximum are separate clauses, so a minimum above the maximum matches no row.
    addBound(filter, "PREZZO", Op::GreaterOrEqual, v.priceMin);
    addBound(filter, "PREZZO", Op::LessOrEqual, v.priceMax);
    addTextIgnoringCase(filter, "RIFERIMENTO", v.reference);
    addBound(filter, "MQ", Op::GreaterOrEqual, v.areaMin);
    addBound(filter, "MQ", Op::LessOrEqual, v.areaMax);
    addBound(filter, "NR_LOCALI", Op::GreaterOrEqual, v.roomsMin);
    addBound(filter, "NR_LOCALI", Op::LessOrEqual, v.roomsMax);
    // Status 2 (Tutti), -1 and any other value add no clause, so rows show whatever ELIMINATO
    // holds.
    if (v.status == 0)
        filter.add(QStringLiteral("ELIMINATO"), Op::Equal, QStringLiteral("N"));
    else if (v.status == 1)
        filter.add(QStringLiteral("ELIMINATO"), Op::Equal, QStringLiteral("S"));
    // Pubblicabili keeps every priority above 0, that is all but "Non Pubblicare"; indexes 0 to 5
    // compare equal to the stored level, so the list index is the stored value.
    if (v.priority == kPublishable)
        filter.add(QStringLiteral("PRIORITA"), Op::Greater, 0);
    else if (v.priority >= 0 && v.priority < kPublishable)
        filter.add(QStringLiteral("PRIORITA"), Op::Equal, v.priority);
    return filter;
}

const QStringList &ListingSearchFilter::listingTypes()
{
    // build relies on this order: a type's index + 1 is its ID_TIPOLOGIA_ANNUNCIO.
    static const QStringList types = {QStringLiteral("VENDITA"), QStringLiteral("AFFITTO"),
                                      QStringLiteral("VACANZE")};
    return types;
}

const QStringList &ListingSearchFilter::statuses()
{
    static const QStringList statuses = {QStringLiteral("Attivi"), QStringLiteral("Inattivi"),
                                         QStringLiteral("Tutti")};
    return statuses;
}

const QStringList &ListingSearchFilter::priorities()
{
    static const QStringList priorities = {
        QStringLiteral("Non Pubblicare"), QStringLiteral("Minima"), QStringLiteral("Bassa"),
        QStringLiteral("Normale"),        QStringLiteral("Alta"),   QStringLiteral("Massima"),
        QStringLiteral("Pubblicabili")};
    return priorities;
}

} // namespace desk::listings
