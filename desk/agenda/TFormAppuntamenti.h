#pragma once

#include "desk/agenda/AgendaNavigation.h"
#include "desk/common/ChildForm.h"

#include <QDate>
#include <QPointer>
#include <QTimer>

class QAction;
class QCalendarWidget;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QToolButton;

namespace platform::scheduler {
struct Appointment;
class DayView;
class MonthView;
class WeekView;
} // namespace platform::scheduler

namespace desk::agenda {

class AgendaSchedule;
class BalloonHint;

// "Agenda Appuntamenti" (object name "FormAppuntamenti"): the appointments of the schedule by
// day, week and month, a month calendar with the days that hold appointments in bold, and the
// box that makes a new appointment, free or about a listing, a request or both. The searches
// link their records with setAppointmentListing() and setAppointmentRequest(); the links stay
// through changes of date and tab and are cleared after each creation and deletion.
//
// Closing minimises it: it stays open, with its links and dates, until the program ends. Its
// form storage keeps the placement and the chosen tab. Opened with openChildForm(); it works
// on the program's schedule (AgendaSchedule), which must exist.
class TFormAppuntamenti : public desk::common::ChildForm {
    Q_OBJECT

public:
    explicit TFormAppuntamenti(QWidget *parent = nullptr);
    explicit TFormAppuntamenti(AgendaSchedule &schedule, QWidget *parent = nullptr);
    ~TFormAppuntamenti() override;

    // The size the form opens with; it fits the client area of the main window at 1024 × 740.
    QSize sizeHint() const override { return {1010, 580}; }

    // --- what other forms call ---
    // SetAppointmentListing: links the listing to the next appointment and shows it; 0 clears
    // the link. The same ID again changes nothing.
    void setAppointmentListing(int listingId);
    // SetAppointmentRequest: the same for a request.
    void setAppointmentRequest(int requestId);
    int linkedListingId() const { return m_linkedListingId; }
    int linkedRequestId() const { return m_linkedRequestId; }
    // MonthCalendarClick: the views and the new appointment's date move to the calendar's date.
    void MonthCalendarClick();
    // The calendar to a day, then MonthCalendarClick.
    void showDay(const QDate &day);
    QDate calendarDate() const;
    // The searches' balloon at the new appointment's date: the appointment is ready to be made.
    void showNewAppointmentHint();

    // --- the form's commands ---
    void createAppointment();
    // Asks first; true when the appointment was deleted.
    bool deleteAppointment();
    void stepDate(int direction);
    void goToday();
    void printDay();
    void newRequestFromListing();

    AgendaTab currentTab() const;
    void setCurrentTab(AgendaTab tab);
    // The appointment that "Elimina" would delete; empty when none.
    const QString &deletableAppointment() const { return m_deletable; }

    platform::scheduler::DayView *dayView() const { return m_dayView; }
    platform::scheduler::WeekView *weekView() const { return m_weekView; }
    platform::scheduler::MonthView *monthView() const { return m_monthView; }
    QCalendarWidget *calendar() const { return m_calendar; }
    BalloonHint *balloonHint() const { return m_balloon; }
    // The days shown bold in the calendar's month.
    QList<int> boldDays() const;

protected:
    void firstShowing() override;
    void closeEvent(QCloseEvent *event) override;
    void saveProperties(desk::common::FormStorage &storage) override;
    void restoreProperties(desk::common::FormStorage &storage) override;

private:
    void build();
    QWidget *buildLeftPanel();
    QWidget *buildPages();
    void formShow();
    void setCalendarDate(const QDate &day);
    void appointmentSelected(const QString &id);
    void noSelection();
    void dayViewClicked();
    void glanceSelectionChanged(const QList<QDate> &dates);
    void goToAppointment(const QString &id);
    void moveAppointment(const platform::scheduler::Appointment &moved);
    void updateBoldDays();
    void clearLinksAndText();
    void setDeletable(const QString &id);
    QDateTime now() const;

    AgendaSchedule &m_schedule;
    int m_linkedListingId = 0;
    int m_linkedRequestId = 0;
    QString m_listingHiddenText;
    QString m_deletable;
    int m_spanSecs = AgendaNavigation::kProposedDurationSecs; // the end's distance from the start

    QCalendarWidget *m_calendar = nullptr;
    QDateEdit *m_date = nullptr;
    QTimeEdit *m_startTime = nullptr;
    QTimeEdit *m_endTime = nullptr;
    QLineEdit *m_listingClient = nullptr;
    QLineEdit *m_listingDescription = nullptr;
    QLineEdit *m_requestClient = nullptr;
    QLineEdit *m_requestDescription = nullptr;
    QToolButton *m_newRequestButton = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QTabWidget *m_pages = nullptr;
    platform::scheduler::DayView *m_dayView = nullptr;
    platform::scheduler::WeekView *m_weekView = nullptr;
    platform::scheduler::MonthView *m_monthView = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_deleteAction = nullptr;
    QTimer m_tabTimer;
    BalloonHint *m_balloon = nullptr;
};

} // namespace desk::agenda
