/*
 * Turns record values into the Italian text the sheets print. Numbers go through one shared
 * Italian locale (dot as thousands separator, comma for decimals), dates print as day/month/year,
 * and codes and flags become fixed words. Null columns give empty text, so their box prints blank.
 */
#include "outbound/sheets/SheetTexts.h"

#include "outbound/sheets/SheetRecord.h"

#include <QLocale>

#include <cmath>

namespace outbound::sheets {

namespace {

const QLocale &italian()
{
    // Built once on first use and shared; the functions that need other number options copy it
    // before changing them.
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

} // namespace

QString SheetTexts::priority(int priority)
{
    static const char *const names[] = {"NON PUBBLICARE", "MINIMA", "BASSA",
                                        "NORMALE",        "ALTA",   "MASSIMA"};
    // The range check comes before indexing the six names, so 6 or -1 give empty text.
    return priority >= 0 && priority <= 5 ? QString::fromLatin1(names[priority]) : QString();
}

QString SheetTexts::status(const QString &deleted)
{
    return deleted == QLatin1String("S") ? QStringLiteral("NON ATTIVO") : QString();
}

QString SheetTexts::grouped(double value)
{
    // Rounds to whole units before formatting; std::round rounds halves away from zero, so 1499.5
    // prints "1.500".
    return italian().toString(std::round(value), 'f', 0);
}

QString SheetTexts::amount(const SheetRecord &record, const QString &column)
{
    return record.isNull(column) ? QString() : grouped(record.number(column));
}

QString SheetTexts::amountOrBlank(const SheetRecord &record, const QString &column)
{
    // Tests the rounded value, so 0.4 also prints nothing, just as grouped would have shown it as
    // "0".
    if (record.isNull(column) || std::round(record.number(column)) == 0.0)
        return {};
    return grouped(record.number(column));
}

QString SheetTexts::area(const SheetRecord &record, const QString &column)
{
    if (record.isNull(column))
        return {};
    QLocale locale = italian();
    // A copy of the shared locale with grouping turned off, so 1250.5 prints "1250,50" rather than
    // "1.250,50".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(record.number(column), 'f', 2);
}

QString SheetTexts::number(const SheetRecord &record, const QString &column)
{
    if (record.isNull(column))
        return {};
    QLocale locale = italian();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The shortest form that reads back as the same double: 3.0 prints "3", 3.5 prints "3,5".
    return locale.toString(record.number(column), 'g', QLocale::FloatingPointShortest);
}

QString SheetTexts::moment(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    // A time of exactly 00:00:00.000 is taken as a plain date, so a timestamp that falls exactly
    // at midnight also prints without its time.
    if (moment.time() == QTime(0, 0))
        return moment.toString(QStringLiteral("dd/MM/yyyy"));
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString SheetTexts::roomsLine(const QString &propertyType, double rooms)
{
    QString roomsText;
    // The rooms are dropped for a MONOLOCALE with 1 room, or for a STANZA with any count. For
    // example, ("Trilocale", 3) gives "Trilocale di 3 vani", ("Bilocale", 1) gives "Bilocale di Un
    // vano", and ("Villa", 0) gives "Villa".
    const bool oneRoomType =
        (rooms == 1.0 &&
         propertyType.compare(QLatin1String("MONOLOCALE"), Qt::CaseInsensitive) == 0) ||
        propertyType.compare(QLatin1String("STANZA"), Qt::CaseInsensitive) == 0;
    if (rooms != 0.0 && !oneRoomType) {
        if (rooms == 1.0) {
            roomsText = QStringLiteral("Un vano");
        } else {
            QLocale locale = italian();
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
            roomsText = locale.toString(rooms, 'g', QLocale::FloatingPointShortest) +
                        QStringLiteral(" vani");
        }
    }
    return roomsText.isEmpty() ? propertyType : propertyType + QStringLiteral(" di ") + roomsText;
}

QString SheetTexts::townLine(const QString &town, const QString &locality)
{
    // The comparison ignores letter case, so ("Roma", "ROMA") gives "Roma". The trim drops the
    // blank when either part is empty: ("Roma", "") gives "Roma".
    if (town.compare(locality, Qt::CaseInsensitive) != 0)
        return (town + u' ' + locality).trimmed();
    return town;
}

QString SheetTexts::features(const SheetRecord &request)
{
    QStringList lines;
    // The two free-text columns come first and print as stored, skipped when empty.
    for (const char *column : {"BOX_AUTO", "CONDIZIONI"}) {
        const QString text = request.text(QLatin1String(column));
        if (!text.isEmpty())
            lines << text;
    }
    const struct {
        const char *column;
        const char *name;
    } flags[] = {{"BALCONE", "Balcone"},
                 {"TERRAZZO", "Terrazzo"},
                 {"GIARDINO", "Giardino"},
                 {"SPAZIO_APERTO", "Spazio Aperto"},
                 {"CANTINA", "Cantina"},
                 {"ASCENSORE", "Ascensore"},
                 {"CONDIZIONATORE", "Condizionatore"}};
    for (const auto &flag : flags) {
        // Only the stored value 'S' counts as wanted, and the flags follow in this table's order.
        if (request.text(QLatin1String(flag.column)) == QLatin1String("S"))
            lines << QString::fromLatin1(flag.name);
    }
    QString text;
    // Every line, the last one included, ends in a newline; when nothing is wanted the text is
    // empty.
    for (const QString &line : lines)
        text += line + u'\n';
    return text;
}

} // namespace outbound::sheets
