/*
 * Builds the texts of outgoing messages from a memo and a listing's values, in Italian wording and
 * number format. Both compositions start with the memo passed through crLfLines and the client
 * placeholder, then append field lines, each ended by CR LF. The e-mail adds a blank line and the
 * description; the SMS carries a shorter set of fields. The number helpers format through a fixed
 * Italian locale, so the output does not depend on the system locale.
 */
#include "outbound/messaging/MessageTexts.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace outbound::messaging {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QLocale italian()
{
    return QLocale(QLocale::Italian, QLocale::Italy);
}

// The lines of `text` (ended by CR LF, LF or CR), each followed by CR LF: the mail goes
// with CR LF line ends, and the log keeps what went.
QString crLfLines(const QString &text)
{
    // CR LF is folded first so it does not count as two line ends: "a\r\nb\rc" becomes "a\nb\nc",
    // and the result is "a\r\nb\r\nc\r\n".
    QString normalised = text;
    normalised.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normalised.isEmpty())
        return {};
    QStringList lines = normalised.split(QLatin1Char('\n'));
    // A final line end would leave an empty last piece after split; dropping it avoids an extra
    // empty line, so "a\n" gives "a\r\n".
    if (normalised.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    QString out;
    for (const QString &line : lines)
        out += line + kCrLf;
    return out;
}

// The memo's text, each of its lines followed by CR LF.
QString editedLines(const QString &text, const QString &clientName)
{
    return MessageTexts::withClient(crLfLines(text), clientName);
}

QString priceLine(const ListingValues &listing)
{
    return QStringLiteral("Prezzo: ") + MessageTexts::euro(listing.price) + QLatin1Char(' ') +
           listing.priceNote;
}

} // namespace

QString MessageTexts::withAgency(const QString &templateText, const QString &agencyName)
{
    QString text = templateText;
    return text.replace(QStringLiteral("#nome_agenzia#"), agencyName, Qt::CaseInsensitive);
}

QString MessageTexts::withClient(const QString &text, const QString &clientName)
{
    QString out = text;
    return out.replace(QStringLiteral("%CLIENTE%"), clientName, Qt::CaseInsensitive);
}

QString MessageTexts::euro(double price)
{
    // The price is rounded half away from zero before formatting, so 149999.5 gives "Euro
    // 150.000".
    return QStringLiteral("Euro ") + italian().toString(double(std::llround(price)), 'f', 0);
}

QString MessageTexts::plainNumber(double value)
{
    QLocale locale = italian();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The 'g' format keeps up to 15 significant digits without trailing zeros: 85.5 gives "85,5"
    // and 120 gives "120".
    return locale.toString(value, 'g', 15);
}

QString MessageTexts::emailText(const QString &editedText, const QString &clientName,
                                const ListingValues &listing)
{
    QStringList items;
    // This placeholder stands for the first line. The loop below starts at index 1 because the
    // edited text is put in front separately.
    items << QString(); // the edited text comes first, with its own line ends
    items << QString();
    items << QStringLiteral("Riferimento: ") + listing.reference;
    items << QStringLiteral("Comune: ") + listing.town;
    if (!listing.locality.isEmpty())
        items << QStringLiteral("Località: ") + listing.locality;
    items << QStringLiteral("Tipologia Immobile: ") + listing.propertyType;
    items << QStringLiteral("Tipologia Annuncio: ") + listing.listingType;
    // A 0 means the value is not given, so its line is left out; the same holds for rooms,
    // bathrooms and price.
    if (listing.area != 0)
        items << QStringLiteral("Superficie MQ: ") + plainNumber(listing.area);
    if (listing.rooms != 0)
        items << QStringLiteral("N. Vani: ") + plainNumber(listing.rooms);
    if (listing.bathrooms != 0)
        items << QStringLiteral("N. Servizi: ") + plainNumber(listing.bathrooms);
    if (listing.price != 0)
        items << priceLine(listing);
    items << QString();
    QString text = editedLines(editedText, clientName);
    for (qsizetype i = 1; i < items.size(); ++i)
        text += items[i] + kCrLf;
    // The stored description may hold bare LF or CR: its lines end in CR LF like the rest.
    const QString description = crLfLines(listing.description);
    // With no description the message still ends with an empty line.
    return text + (description.isEmpty() ? kCrLf : description);
}

QString MessageTexts::smsText(const QString &editedText, const QString &clientName,
                              const ListingValues &listing)
{
    QString text = editedLines(editedText, clientName);
    text += QStringLiteral("Rif.: ") + listing.reference + kCrLf;
    // The SMS carries only one place: the locality when it is set, otherwise the town.
    if (listing.locality.isEmpty())
        text += QStringLiteral("Comune: ") + listing.town + kCrLf;
    else
        text += QStringLiteral("Località: ") + listing.locality + kCrLf;
    text += QStringLiteral("Tipo Immobile: ") + listing.propertyType + kCrLf;
    if (listing.area != 0)
        text += QStringLiteral("MQ: ") + plainNumber(listing.area) + kCrLf;
    if (listing.price != 0)
        text += priceLine(listing) + kCrLf;
    return text;
}

} // namespace outbound::messaging
