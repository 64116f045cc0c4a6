#pragma once

#include <QString>
#include <QStringList>

namespace desk::data {

// The matching rule (MatchRules) written as SQL conditions, for the statements that run it in
// the database: the editors' search on values not saved yet, and the reference the in-memory
// matching is checked against. The database does the rule's own work: texts are trimmed of
// blanks with trim(), an unstated text (null or blank) and an unstated number (null or 0) are
// told with coalesce(), prices are rounded to currency units half to even.
//
// Each side's values are SQL expressions: the columns of a table alias for a stored record,
// or typed parameters for given values (bound as they are, untrimmed; null or 0 for
// unstated). No value ever enters the text.
class MatchSql {
public:
    // The listing's columns as the rule reads them.
    struct Listing {
        QString town, listingType, propertyType;
        QString price, area, rooms, bathrooms, bedrooms;
        QString locality, garage, balcony, terrace, cellar, garden, condition, lift,
            airConditioning;

        // "A.PREZZO" ... for a stored listing of the alias.
        static Listing stored(const QString &alias);
        // ":PREZZO" ... cast to the columns' types, the parameter named as the column.
        static Listing given();
    };
    // The request's bounds and wishes (its lists are read apart).
    struct Request {
        QString priceMin, priceMax, areaMin, areaMax, roomsMin, roomsMax, bathroomsMin,
            bathroomsMax, bedroomsMin, bedroomsMax;
        QString locality, garage, balcony, terrace, cellar, garden, openSpace, condition, lift,
            airConditioning;

        static Request stored(const QString &alias);
        static Request given();
    };

    // One "and (...)" line for each bound and wish of the rule, in the rule's order.
    static QStringList conditions(const Listing &listing, const Request &request);

    // "exists (...)" for one of a stored request's lists holding a value: the list table
    // (RICHIESTE_TIP_ANNUNCI ...), its value column, the request's ID and the value as SQL.
    // The town list is joined instead, so that the engine reads the town's rows only.
    static QString listHolds(const QString &table, const QString &column, const QString &requestId,
                             const QString &value);

    // A price in currency units (1/10000), rounded half to even; null for null.
    static QString currencyUnits(const QString &price);
    // A text trimmed of blanks, null as the empty text.
    static QString normalised(const QString &text);
};

} // namespace desk::data
