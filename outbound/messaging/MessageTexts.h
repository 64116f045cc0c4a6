#pragma once

#include <QString>

namespace outbound::messaging {

// The listing values that a message about it carries.
struct ListingValues {
    int listingId = 0;
    QString reference;    // RIFERIMENTO
    QString town;         // COMUNE
    QString locality;     // LOCALITA
    QString propertyType; // TIPOLOGIA_IMMOBILE
    QString listingType;  // TIPOLOGIA_ANNUNCIO
    double area = 0;      // MQ; a null reads as 0 (not given)
    double rooms = 0;     // NR_LOCALI
    double bathrooms = 0; // NR_SERVIZI
    double price = 0;     // PREZZO
    QString priceNote;    // NOTE_PREZZO
    QString description;  // DESCRIZIONE
};

// The texts of the messages: the templates with their placeholders and the two compositions.
// Numbers are written the Italian way: "85,5", "Euro 150.000".
class MessageTexts {
public:
    // "#nome_agenzia#" (any letter case, every occurrence) replaced by the agency's name.
    static QString withAgency(const QString &templateText, const QString &agencyName);
    // "%CLIENTE%" (any letter case, every occurrence) replaced by the client's name.
    static QString withClient(const QString &text, const QString &clientName);

    // The e-mail: the edited text with the client's name, an empty line, the listing's
    // fields (reference, town, locality when set, types, area, rooms, bathrooms and price
    // when not 0), an empty line and the description; every line ended by CR LF.
    static QString emailText(const QString &editedText, const QString &clientName,
                             const ListingValues &listing);
    // The SMS: the edited text with the client's name, then "Rif.", the town or the locality,
    // the property type, the area and the price when not 0; every line ended by CR LF.
    static QString smsText(const QString &editedText, const QString &clientName,
                           const ListingValues &listing);

    // "Euro " and the price rounded to a whole number with thousands separators.
    static QString euro(double price);
    // The shortest plain decimal form: no thousands separator, no trailing zeros.
    static QString plainNumber(double value);
};

} // namespace outbound::messaging
