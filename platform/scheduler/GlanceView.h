#pragma once

#include "platform/scheduler/Appointment.h"
#include "platform/scheduler/ScheduleManager.h"

#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace platform::scheduler {

// The base of the week and month views: a title, a row of day names (Monday first) and a grid
// of day cells, each with its title and one line per appointment that starts that day ("HH:mm"
// and the description's first line), as many as the cell can show. A cell title too wide for
// its cell goes on up to three lines, broken between words, the same number for every cell.
// A click selects the day under it; a double click on a line names that line's appointment.
// The views hold no appointments of their own: they show what the manager holds and ask it to
// load the days they show. GUI thread only.
class GlanceView : public QWidget {
    Q_OBJECT

public:
    using TitleFormatter = std::function<QString(const QDate &first, const QDate &last)>;
    using CellTitleFormatter = std::function<QString(const QDate &day)>;

    void setManager(ScheduleManager *manager);
    ScheduleManager *manager() const { return m_manager; }
    void setScheduleName(const QString &name);
    const QString &scheduleName() const { return m_schedule; }

    // The date whose week or month is shown.
    void setDisplayDate(const QDate &date);
    const QDate &displayDate() const { return m_displayDate; }
    QDate firstDate() const;
    QDate lastDate() const;

    void setTitleFormatter(TitleFormatter formatter);
    void setCellTitleFormatter(CellTitleFormatter formatter);
    // Seven names, Monday first.
    void setDayNames(const QStringList &names);
    const QStringList &dayNames() const { return m_dayNames; }
    QString title() const;
    QString cellTitle(const QDate &day) const;
    // The cell title as drawn: its lines, each elided only when one word is wider than the cell.
    QStringList cellTitleLines(const QDate &day) const;

    // The selected days (one, the one clicked; none at first and after the shown days change).
    const QList<QDate> &selectedDates() const { return m_selected; }
    void selectDate(const QDate &day);

    // Widget coordinates, for the form's own use and for tests.
    QRect cellRect(const QDate &day) const;
    // The rectangle of the appointment line of that day and number (from 0); null when the
    // cell does not show it.
    QRect lineRect(const QDate &day, int line) const;
    // The appointments a cell lists, in order.
    QList<Appointment> lines(const QDate &day) const;

signals:
    void clicked();
    void selectionChanged();
    void doubleClicked();
    void lineDoubleClicked(const QString &appointmentId);

protected:
    explicit GlanceView(int rows, QWidget *parent = nullptr);

    // The first day of the grid for the display date, and whether a day belongs to what is
    // shown (the month's days, in a month view).
    virtual QDate firstDateFor(const QDate &displayDate) const = 0;
    virtual bool isInPeriod(const QDate &day) const
    {
        Q_UNUSED(day);
        return true;
    }
    virtual QString defaultTitle() const = 0;
    virtual QString defaultCellTitle(const QDate &day) const = 0;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    const QLocale &locale() const { return m_locale; }

private:
    int titleHeight() const;
    int dayNamesHeight() const;
    int lineHeight() const;
    int cellTitleHeight() const;
    QDate dateAt(const QPoint &pos) const;
    int visibleLines(const QRect &cell, int titleHeight) const;
    QRect lineBox(const QRect &cell, int titleHeight, int line) const;
    void ensureLoaded();

    int m_rows = 1;
    QPointer<ScheduleManager> m_manager;
    QString m_schedule;
    QDate m_displayDate;
    QList<QDate> m_selected;
    TitleFormatter m_titleFormatter;
    CellTitleFormatter m_cellTitleFormatter;
    QStringList m_dayNames;
    QLocale m_locale{QLocale::Italian, QLocale::Italy};
};

} // namespace platform::scheduler
