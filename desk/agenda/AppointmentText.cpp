/*
 * Builds the agenda's texts: dates and times in fixed formats, client and listing descriptions,
 * request summaries and the week view's titles. The date helpers return an empty string for an
 * invalid moment instead of formatting it. Italian day and month names come from one shared
 * locale. The descriptions are built with joinWithBlanks, which trims and joins the parts so that
 * empty ones leave no double blanks.
 */
#include "desk/agenda/AppointmentText.h"

#include <QDateTime>
#include <QLocale>

namespace desk::agenda {

QString AppointmentText::joinWithBlanks(const QStringList &values)
{
    QString text;
    for (const QString &value : values) {
        if (!text.isEmpty())
            text += u' ';
        // Trimming after each step removes the blank added before an empty value: {"a", "", "b"}
        // gives "a", then "a " trimmed back to "a", then "a b".
        text = (text + value).trimmed();
    }
    return text;
}

QString AppointmentText::clientText(const QString &name, const QString &phone1,
                                    const QString &phone2, const QString &phone3,
                                    const QString &email)
{
    return joinWithBlanks(
        {name.trimmed(), phone1.trimmed(), phone2.trimmed(), phone3.trimmed(), email.trimmed()});
}

QString AppointmentText::date(const QDateTime &moment)
{
    return moment.isValid() ? moment.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString AppointmentText::shortTime(const QDateTime &moment)
{
    return moment.isValid() ? moment.toString(QStringLiteral("HH:mm")) : QString();
}

namespace {

const QLocale &italian()
{
    // A function-local static, built on first call and shared by every format below that uses
    // Italian day or month names.
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

} // namespace

QString AppointmentText::dayAndMonth(const QDateTime &moment)
{
    return moment.isValid() ? italian().toString(moment, QStringLiteral("ddd dd MMM")) : QString();
}

QString AppointmentText::dateTime(const QDateTime &moment)
{
    return moment.isValid() ? moment.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QString AppointmentText::dateFieldText(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    // Midnight counts as a bare date: 15/12/2026 00:00 gives "15/12/2026", while 15/12/2026 10:30
    // gives "15/12/2026 10:30:00".
    if (moment.time() == QTime(0, 0))
        return moment.toString(QStringLiteral("dd/MM/yyyy"));
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString AppointmentText::shortenedList(const QStringList &names)
{
    QString list;
    int listed = 0;
    for (const QString &name : names) {
        if (!list.isEmpty())
            list += u',';
        list += name;
        // The count is checked after appending, so the marker follows the second name even when
        // there are only two: {"A","B"} gives "A,B,ecc.", {"A"} gives "A", an empty list gives "".
        if (++listed == 2) {
            list += QStringLiteral(",ecc.");
            break;
        }
    }
    return list;
}

QString AppointmentText::listingDescription(const QStringList &texts, const QString &town)
{
    QStringList trimmed;
    for (const QString &text : texts)
        trimmed << text.trimmed();
    // {"RIF-1", " Vendita "} with "Firenze" gives "RIF-1 Vendita a Firenze".
    return joinWithBlanks(trimmed) + QStringLiteral(" a ") + town.trimmed();
}

QString AppointmentText::requestDescription(const QStringList &types, const QStringList &towns,
                                            const QString &changed)
{
    // Both lists are shortened the same way; changed is inserted as given, without trimming.
    return QStringLiteral("Richiesta di ") + shortenedList(types) + QStringLiteral(" a ") +
           shortenedList(towns) + QStringLiteral(" (U.M. ") + changed + u')';
}

QString AppointmentText::newAppointmentDescription(const QString &own, const QString &listingText,
                                                   const QString &listingClient,
                                                   const QString &requestClient)
{
    return joinWithBlanks(
        {own.trimmed(), listingText.trimmed(), listingClient.trimmed(), requestClient.trimmed()});
}

QString AppointmentText::reminderTitle(const QDateTime &start, const QDateTime &end)
{
    // Hours and minutes are separated by dots here, unlike the colon of shortTime.
    return QStringLiteral("Appuntamento dalle ") + start.toString(QStringLiteral("HH.mm")) +
           QStringLiteral(" alle ") + end.toString(QStringLiteral("HH.mm"));
}

QString AppointmentText::weekTitle(const QDate &monday)
{
    // monday is used as given, not moved back to a Monday; the span ends six days after it.
    const QDate sunday = monday.addDays(6);
    const bool sameMonth = monday.month() == sunday.month();
    // Only the Sunday's year is shown. For 29 December to 4 January the months differ, giving
    // "Settimana dal 29 dicembre al 4 gennaio 2026".
    return QStringLiteral("Settimana dal ") +
           italian().toString(monday, sameMonth ? QStringLiteral("d") : QStringLiteral("d MMMM")) +
           QStringLiteral(" al ") + italian().toString(sunday, QStringLiteral("d MMMM yyyy"));
}

QString AppointmentText::weekCellTitle(const QDate &day)
{
    return italian().toString(day, QStringLiteral("dddd d MMMM"));
}

} // namespace desk::agenda
