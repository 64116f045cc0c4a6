/*
 * Builds the subject and body of a magazine's e-mail from the queue rows, which arrive sorted by
 * town, rooms and reference. Town and room headings are emitted only when the value changes.
 * Numbers use the Italian locale. Photo file names are made unique within one message by
 * MagazinePhotoNames, whose taken-name set lives as long as the object.
 */
#include "outbound/magazines/MagazineMailText.h"

#include <QLocale>

namespace outbound::magazines {

namespace {

const QLocale &italian()
{
    // Built once and shared; rooms() copies it before changing its options.
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

// A stored memo with its own line breaks, as lines of the body.
QString withLineFeeds(QString text)
{
    // CR LF is replaced first, then a lone CR, so "a\r\nb\rc" becomes "a\nb\nc" with no doubled
    // breaks. body() later turns each \n back into CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

QString MagazineMailText::subject(const QString &agencyName)
{
    return QStringLiteral("Pubblicazione Annunci ") + agencyName;
}

QStringList MagazineMailText::bodyLines(const QString &note, const QList<QueueRow> &rows)
{
    QStringList lines;
    if (!note.isEmpty())
        lines << withLineFeeds(note) << QString();
    // No town is "|" and no listing has -1 rooms: the first row always opens its group.
    QString lastTown = QStringLiteral("|");
    double lastRooms = -1;
    for (const QueueRow &row : rows) {
        if (row.town != lastTown) {
            lines << row.town;
            lastTown = row.town;
            // A new town resets the rooms heading, so it repeats even when the room count matches
            // the previous town's last listing.
            lastRooms = -1;
        }
        // Grouped by the exact number: 2,5 rooms are not the same group as 2.
        if (row.rooms != lastRooms) {
            lines << QStringLiteral("NR LOCALI ") + rooms(row.rooms);
            lastRooms = row.rooms;
        }
        lines << QStringLiteral("RIF ") + row.reference;
        // The price line appears only for exactly "S" and a non-zero price.
        if (row.priceVisible == u"S" && row.price != 0)
            lines << QStringLiteral("PREZZO ") + price(row.price);
        lines << withLineFeeds(row.showcase);
        lines << QString();
    }
    return lines;
}

QString MagazineMailText::body(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += QString(line).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) +
                QStringLiteral("\r\n");
    return text;
}

QString MagazineMailText::rooms(double rooms)
{
    QLocale locale = italian();
    // The group separator is dropped, so 1000 rooms read "1000", not "1.000". Shortest form: 2 →
    // "2", 2.5 → "2,5".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(rooms, 'g', QLocale::FloatingPointShortest);
}

QString MagazineMailText::price(double price)
{
    // Rounded to whole euros, with Italian grouping: 150000 → "Euro 150.000".
    return QStringLiteral("Euro ") + italian().toString(price, 'f', 0);
}

QString magazinePhotoName(const QString &reference)
{
    QString name = reference;
    for (QChar &c : name) {
        const char16_t u = c.unicode();
        // Only ASCII capitals and digits survive; lowercase letters are replaced too.
        if (!((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')))
            c = QLatin1Char('_');
    }
    return name;
}

QString MagazinePhotoNames::take(const QString &reference, const QString &extension)
{
    const QString base = magazinePhotoName(reference);
    QString name = base + extension;
    // Names are compared in lowercase. The suffix count starts at 2 and keeps rising until a free
    // name is found, even when a real reference already produced a name like "V_12_B_2.jpg".
    for (int n = 2; m_taken.contains(name.toLower()); ++n)
        name = base + QLatin1Char('_') + QString::number(n) + extension;
    m_taken.insert(name.toLower());
    return name;
}

} // namespace outbound::magazines
