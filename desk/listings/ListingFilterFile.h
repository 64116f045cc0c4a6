#pragma once

#include <QByteArray>
#include <QString>

namespace desk::listings {

// The listing search's saved filter parameters: an INI file (normally "*.par") with one
// section, "Ricerca Annunci", in Windows-1252 (the accented keys "Località" and "Priorità"
// hold the single byte of "à"), lines ended by CR LF, keys in this order:
//   Cliente, Comune, Tipologia Immobili, Tipologia Annunci, Località, Riferimento (texts as
//   shown; the client by its display text, never its ID),
//   Prezzo Min, Prezzo Max, Mq Min, Mq Max, Locali Min, Locali Max (the shortest decimal
//   text with the Italian separator: "150000,99"),
//   Inattivi (the status index: 0 Attivi, 1 Inattivi, 2 Tutti, -1 no choice),
//   Priorità (-1 none, 0 to 5 the levels, 6 Pubblicabili).
// Reading accepts "," or "." in the numbers; a missing or unreadable value (not a number, an
// index out of range) gives its default: empty, 0, status 0, priority -1.
struct ListingFilterFile {
    QString client;
    QString town;
    QString propertyType;
    QString listingType;
    QString locality;
    QString reference;
    double priceMin = 0;
    double priceMax = 0;
    double areaMin = 0;
    double areaMax = 0;
    double roomsMin = 0;
    double roomsMax = 0;
    int status = 0;
    int priority = -1;

    // Throws platform::text::EncodingError for text that Windows-1252 cannot hold.
    QByteArray toBytes() const;
    static ListingFilterFile fromBytes(const QByteArray &bytes);

    // The whole file is replaced; an error (the file cannot be written, text that the code
    // page cannot hold) leaves it as it was and is thrown with its Italian text.
    void save(const QString &path) const;
    // A file that is missing or cannot be read gives the defaults.
    static ListingFilterFile load(const QString &path);

    bool operator==(const ListingFilterFile &) const = default;

    static const char *const kSection; // "Ricerca Annunci"
};

} // namespace desk::listings
