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

QString AppointmentText::dayAndMonth(const QDateTime &moment)
{
    static const QLocale italian(QLocale::Italian, QLocale::Italy);
    return moment.isValid() ? italian.toString(moment, QStringLiteral("ddd dd MMM")) : QString();
}

QString AppointmentText::dateTime(const QDateTime &moment)
{
    return moment.isValid() ? moment.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

} // namespace desk::agenda
