/*
 * Builds appointment IDs from a fractional day number followed by random letters. The
 * three-argument make does the work with a given separator and random source. The one-argument
 * form supplies the system locale's separator and the global generator.
 */
#include "platform/scheduler/AppointmentId.h"

#include <QLocale>
#include <QRandomGenerator>

namespace platform::scheduler {

namespace {

constexpr double kMsecsPerDay = 86400000.0;
constexpr int kLetters = 5;
// "A" to "Y": the letter Z is never drawn.
constexpr int kAlphabet = 25;

} // namespace

double AppointmentId::dayNumber(const QDateTime &moment)
{
    // Whole days are counted by calendar date and the fraction comes from the time of day. E.g. 31
    // December 1899 at 06:00 gives 1 + 0.25 = 1.25.
    const qint64 days = QDate(1899, 12, 30).daysTo(moment.date());
    return double(days) + moment.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

QString AppointmentId::make(const QDateTime &now, QChar decimalPoint, const Random &random)
{
    QString id = QString::number(dayNumber(now), 'g', 15);
    id.replace(QLatin1Char('.'), decimalPoint);
    for (int i = 0; i < kLetters; ++i)
        id += QChar(u'A' + random(kAlphabet));
    return id;
}

QString AppointmentId::make(const QDateTime &now)
{
    const QString point = QLocale::system().decimalPoint();
    // Only the separator's first character is used, and '.' stands in when it is empty.
    return make(now, point.isEmpty() ? QLatin1Char('.') : point.front(),
                [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); });
}

} // namespace platform::scheduler
