#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace outbound::sheets {

struct SheetRecord;

// The printed forms of the sheets' values.
class SheetTexts {
public:
    // PRIORITA: 0 "NON PUBBLICARE", 1 "MINIMA", 2 "BASSA", 3 "NORMALE", 4 "ALTA", 5 "MASSIMA",
    // anything else empty.
    static QString priority(int priority);
    // ELIMINATO 'S': "NON ATTIVO", else empty.
    static QString status(const QString &deleted);

    // "#,##0": thousands separated, no decimals ("150.000"); null prints nothing.
    static QString amount(const SheetRecord &record, const QString &column);
    // "#,###": like amount, but 0 prints nothing as well.
    static QString amountOrBlank(const SheetRecord &record, const QString &column);
    // Areas: two decimals ("85,50"); null prints nothing.
    static QString area(const SheetRecord &record, const QString &column);
    // Counts stored as numbers: the shortest decimal form ("3", "3,5"); null prints nothing.
    static QString number(const SheetRecord &record, const QString &column);
    // Dates without a picture: the date, and the time when it is not midnight.
    static QString moment(const QDateTime &moment);

    // The window-display sheet's line of the property type and its rooms: "Trilocale di 3
    // vani", "... di Un vano", or the type alone for no rooms, a one-room "monolocale" and a
    // "stanza" (letter case aside).
    static QString roomsLine(const QString &propertyType, double rooms);
    // The town, and the locality after a blank when it differs from the town (letter case
    // aside).
    static QString townLine(const QString &town, const QString &locality);

    // The request sheet's wanted features, one per line, each ended by a line break.
    static QString features(const SheetRecord &request);

private:
    static QString grouped(double value);
};

} // namespace outbound::sheets
