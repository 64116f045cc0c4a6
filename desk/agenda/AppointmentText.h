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
};

} // namespace desk::agenda
