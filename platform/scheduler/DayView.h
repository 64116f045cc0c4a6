#pragma once

#include "platform/scheduler/Appointment.h"
#include "platform/scheduler/ScheduleManager.h"
#include "platform/scheduler/TimeRows.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QLocale>
#include <QPointer>

#include <functional>

namespace platform::scheduler {

// A day view of one schedule: one column per day (one day in the agenda, two in the main
// window's strip), the day cut into time rows with the prime time shaded, and the
// appointments as blocks, side by side where they overlap. The header shows each day's date
// in the view's format, in Italian.
//
// The user selects an appointment by clicking it, or a span of time rows of one day by
// dragging over empty cells. When the view has a move handler, dragging an appointment moves
// it (by whole rows, also to the other day) and dragging its lower edge changes its end; on
// release the handler gets the appointment with its new times, and is expected to store it
// through the manager. Without one the view only shows and selects.
//
// The view holds no appointments of its own: it shows what the manager holds and asks it to
// load the days it shows. GUI thread only.
class DayView : public QAbstractScrollArea {
    Q_OBJECT

public:
    using MoveHandler = std::function<void(const Appointment &moved)>;

    // A span of time rows of one day; invalid when none is selected.
    struct Span {
        QDate day;
        int firstRow = -1;
        int lastRow = -1;
        bool isValid() const { return day.isValid() && firstRow >= 0 && lastRow >= firstRow; }
    };

    explicit DayView(QWidget *parent = nullptr);

    void setManager(ScheduleManager *manager);
    ScheduleManager *manager() const { return m_manager; }
    // The schedule shown, also the batch name of the loads the view asks for.
    void setScheduleName(const QString &name);
    const QString &scheduleName() const { return m_schedule; }

    void setDays(int days);
    int days() const { return m_days; }
    // The first day shown. A change emits dateChanging() first and dateChanged() after; the
    // selected appointment stays selected.
    void setDate(const QDate &date);
    const QDate &date() const { return m_date; }
    QDate lastDate() const { return m_date.addDays(m_days - 1); }

    void setPrimeTime(const QTime &from, const QTime &to);
    // The header's date format, in Qt's letters ("dddd d MMMM yyyy").
    void setDateFormat(const QString &format);
    const QString &dateFormat() const { return m_dateFormat; }
    QString headerText(const QDate &day) const;
    const TimeRows &rows() const { return m_rows; }
    bool isPrimeTime(int row) const;

    void setMoveHandler(MoveHandler handler) { m_moveHandler = std::move(handler); }
    bool isEditable() const { return bool(m_moveHandler); }

    // --- selection ---
    // The selected appointment's ID, empty when none.
    const QString &selectedAppointment() const { return m_selected; }
    // Selects an appointment (empty: none); emits selectedAppointmentChanged() when the
    // selection changes.
    void selectAppointment(const QString &id);
    Span selectedSpan() const;
    void selectSpan(const QDate &day, int firstRow, int lastRow);
    void clearSpan();
    // The span's start and end moments (the end of its last row).
    QDateTime spanStart() const;
    QDateTime spanEnd() const;

    // --- scrolling and geometry (viewport coordinates) ---
    void scrollToRow(int row);
    int topRow() const;
    int rowHeight() const;
    QRect cellRect(const QDate &day, int row) const;
    // Where the appointment's block is drawn in its first day shown; null when not shown.
    QRect appointmentRect(const QString &id) const;

signals:
    void dateChanging(const QDate &from, const QDate &to);
    void dateChanged(const QDate &date);
    void selectedAppointmentChanged(const QString &id);
    // A click on the grid ended (after any selection it made).
    void clicked();
    void doubleClicked();
    void contextMenuRequested(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Block {
        Appointment appointment;
        int column = 0;
        QRectF rect;
    };
    enum class Drag { None, Span, Move, Resize };

    int headerHeight() const;
    double columnWidth() const;
    double columnLeft(int column) const;
    int columnAt(double x) const;
    int rowAt(double y) const;
    double yOfMinute(double minute) const;
    QList<Block> blocks() const;
    const Block *blockAt(const QPointF &pos, const QList<Block> &all) const;
    void updateScrollBar();
    void ensureLoaded();
    void onAppointmentRemoved(const QString &id);
    Appointment draggedTo(Drag drag, const QPointF &pos) const;

    QPointer<ScheduleManager> m_manager;
    QString m_schedule;
    QDate m_date;
    int m_days = 1;
    TimeRows m_rows;
    QTime m_primeFrom{9, 0};
    QTime m_primeTo{19, 0};
    QString m_dateFormat = QStringLiteral("dddd d MMMM yyyy");
    QLocale m_locale{QLocale::Italian, QLocale::Italy};
    MoveHandler m_moveHandler;

    QString m_selected;
    QDate m_spanDay;
    int m_spanAnchor = -1;
    int m_spanCurrent = -1;

    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    Appointment m_dragOriginal;
    Appointment m_dragPreview;
    bool m_dragging = false;
    bool m_pressed = false;
};

} // namespace platform::scheduler
