#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace desk::agenda {

// The texts of the appointment windows and reports.
class AppointmentText {
public:
    // Values joined by single blanks: for each value, a blank is added when the text so far is
    // not empty, and the whole is trimmed after each step (so empty values add nothing).
    static QString joinWithBlanks(const QStringList &values);
    // A client as the lists name it: name, phones and e-mail given, separated by blanks.
    static QString clientText(const QString &name, const QString &phone1, const QString &phone2,
                              const QString &phone3, const QString &email);

    // "dd/MM/yyyy"; "HH:mm" (the short time); "ddd dd MMM" in Italian ("mar 15 dic").
    static QString date(const QDateTime &moment);
    static QString shortTime(const QDateTime &moment);
    static QString dayAndMonth(const QDateTime &moment);
    // The short date and time: "15/12/2026 10:30".
    static QString dateTime(const QDateTime &moment);
    // A date field's own text: the date, and the time "HH:mm:ss" after it when not midnight.
    static QString dateFieldText(const QDateTime &moment);

    // A shortened list of names: "," between names, and ",ecc." as soon as two names are
    // listed, where the list stops ("Appartamenti", "Appartamenti,Ville,ecc.").
    static QString shortenedList(const QStringList &names);
    // A listing described by its texts (each trimmed, joined by single blanks) and " a " with
    // its town: "RIF-1 Vendita Appartamento a Firenze".
    static QString listingDescription(const QStringList &texts, const QString &town);
    // "Richiesta di " types " a " towns " (U.M. " changed ")", the lists shortened.
    static QString requestDescription(const QStringList &types, const QStringList &towns,
                                      const QString &changed);
    // The description of an appointment made in the agenda: its own text, then the listing
    // text and the listing's client, then the request's client, each one trimmed and joined
    // by single blanks, leaving out the empty ones.
    static QString newAppointmentDescription(const QString &own, const QString &listingText,
                                             const QString &listingClient,
                                             const QString &requestClient);
    // "Appuntamento dalle 09.30 alle 10.00".
    static QString reminderTitle(const QDateTime &start, const QDateTime &end);

    // The week view's title, "Settimana dal 5 al 11 gennaio 2026" (the Monday with its month
    // only when the Sunday is in another month), and a day cell's, "lunedì 5 gennaio".
    static QString weekTitle(const QDate &monday);
    static QString weekCellTitle(const QDate &day);
};

} // namespace desk::agenda
