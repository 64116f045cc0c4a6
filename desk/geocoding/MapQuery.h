#pragma once

#include <QString>

namespace desk::geocoding {

// The text the map service is asked for, built from a listing's address fields: "q=" followed
// by the address words, and the fallback asked when the service does not know the address,
// the town alone. A zone is looked up as its town.
class MapQuery {
public:
    MapQuery(const QString &address, const QString &civicNumber, const QString &locality,
             const QString &townText);

    // The address and the civic number joined by one blank and trimmed; when empty, the
    // trimmed locality (which may be empty too).
    const QString &addressPart() const { return m_addressPart; }
    // The town field's text; of a zone, only the town's name.
    const QString &townPart() const { return m_townPart; }

    // "q=" + address part + " " + town part, or "q=" + town part when there is no address.
    QString first() const;
    // "q=" + town part. With no address part it repeats first(): the town is asked twice.
    QString fallback() const;

private:
    QString m_addressPart;
    QString m_townPart;
};

} // namespace desk::geocoding
