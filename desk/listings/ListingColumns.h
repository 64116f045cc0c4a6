#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace desk::listings {

// How a column of ANNUNCI_IMMOBILI is bound and read.
enum class ListingColumnKind {
    Integer,  // whole number
    Double,   // double-precision floating point
    Currency, // fixed-point currency, four decimals (the column itself is a double)
    Text,
    Memo, // text blob
    Timestamp,
};

struct ListingColumn {
    QString name;
    ListingColumnKind kind = ListingColumnKind::Text;
};

// The one table of the listing editor's columns. The load, the INSERT and the UPDATE are all
// made from it, so that no column can be read and then forgotten by a save, or the other way
// round. The order is the INSERT's, which the portal tools read back in the same order.
class ListingColumns {
public:
    // Every column the editor writes, ID_ANNUNCIO_IMMOBILE first.
    static const QList<ListingColumn> &all();
    static const ListingColumn *find(const QString &name);

    // "INSERT INTO ANNUNCI_IMMOBILI (...) VALUES (:...)", one named parameter per column.
    static QString insertSql();
    // The columns the UPDATE writes: every column but the key and DATA_INSERIMENTO.
    static QStringList updatedColumns();
    // "UPDATE ... SET" the updated columns "WHERE (ID_ANNUNCIO_IMMOBILE=:...)".
    static QString updateSql();
    // The listing's columns with the town's name and the property type's group.
    static QString loadSql();
};

} // namespace desk::listings
