#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <utility>

namespace desk::agenda {

// The agenda's tabs, in their order.
enum class AgendaTab { Day = 0, Week = 1, Month = 2 };

// The agenda's date rules, kept apart from its window.
class AgendaNavigation {
public:
    // The arrows: a day on the day tab, seven on the week tab, a month on the month tab (the
    // last day of a shorter month when the day does not exist there); direction -1 or 1.
    static QDate step(const QDate &date, AgendaTab tab, int direction);

    static constexpr int kProposedDurationSecs = 2 * 3600;

    // The start and end times the new-appointment box proposes at a moment: the moment's time
    // and endAfter() it by the proposed two hours.
    static std::pair<QTime, QTime> proposedTimes(const QDateTime &now);
    // The end `seconds` after a start, but never past 23:59 of the same day (an end that
    // wrapped to the small hours would lie before the start).
    static QTime endAfter(const QTime &start, int seconds);
};

} // namespace desk::agenda
