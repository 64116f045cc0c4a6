/*
 * Draws the day view and handles its mouse. Geometry helpers map rows and columns to viewport
 * pixels through the scroll bar's value, which counts pixels of the rows below the fixed header.
 * blocks() rebuilds the laid-out appointment rectangles from the manager on every call, and both
 * painting and hit-testing use it. A press either picks an appointment, arming a move or resize
 * when the view is editable, or starts a span. Moves then update the drag preview or the span, and
 * the release hands the final appointment to the move handler.
 */
#include "platform/scheduler/DayView.h"

#include "platform/scheduler/DayLayout.h"
#include "platform/scheduler/ScheduleManager.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <exception>

namespace platform::scheduler {

namespace {

// Width in pixels of the hour gutter on the left; the day columns share what remains.
constexpr int kGutterWidth = 46;
// Pixels above a block's bottom edge within which a press resizes rather than moves.
constexpr int kResizeEdge = 5;
// Manhattan distance in pixels the mouse must travel before a press on a block becomes a drag, so
// a plain click never moves it.
constexpr int kDragThreshold = 4;

const QColor kPrimeColour(255, 255, 225);
const QColor kOffHoursColour(232, 232, 232);
const QColor kSpanColour(173, 206, 240);
const QColor kLineColour(214, 214, 214);
const QColor kHourLineColour(170, 170, 170);
const QColor kHeaderColour(226, 226, 226);
const QColor kBlockColour(206, 223, 255);
const QColor kSelectedBlockColour(150, 188, 250);
const QColor kBlockBorder(58, 88, 158);

// Minutes of the day covered by the appointment in the given day, from 0 to 1440.
std::pair<double, double> minutesInDay(const Appointment &a, const QDate &day)
{
    // An appointment begun on an earlier day starts at 0, and the end is clamped between the top
    // and 1440. E.g. 23:00 to 01:00 gives (1380, 1440) on the first day and (0, 60) on the second.
    const QDateTime dayStart(day, QTime(0, 0));
    const double top = a.start <= dayStart ? 0.0 : dayStart.secsTo(a.start) / 60.0;
    const double bottom = std::clamp(dayStart.secsTo(a.end) / 60.0, top, 1440.0);
    return {std::min(top, 1440.0), bottom};
}

} // namespace

DayView::DayView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("JvTFDays"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tracking lets mouseMoveEvent run with no button held, to show the resize cursor over block
    // edges.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_date = QDate::currentDate();
    updateScrollBar();
}

void DayView::setManager(ScheduleManager *manager)
{
    // Setting the same manager again does nothing, so connections are not made twice.
    if (m_manager == manager)
        return;
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    if (m_manager) {
        // Any change just repaints, since painting re-reads the manager through blocks().
        connect(m_manager, &ScheduleManager::appointmentsChanged, viewport(),
                qOverload<>(&QWidget::update));
        // A removal also has to drop a drag or selection of that appointment.
        connect(m_manager, &ScheduleManager::appointmentRemoved, this,
                &DayView::onAppointmentRemoved);
    }
    // The new manager may not hold the shown days yet.
    ensureLoaded();
    viewport()->update();
}

void DayView::setScheduleName(const QString &name)
{
    m_schedule = name;
    ensureLoaded();
    viewport()->update();
}

void DayView::setDays(int days)
{
    // At least one column, so columnWidth never divides by zero.
    m_days = std::max(1, days);
    ensureLoaded();
    viewport()->update();
}

void DayView::setDate(const QDate &date)
{
    // An invalid or unchanged date emits nothing.
    if (!date.isValid() || date == m_date)
        return;
    const QDate previous = m_date;
    // Sent before the change, so listeners can still read the old date through date().
    emit dateChanging(previous, date);
    m_date = date;
    // The span belongs to the old days and is dropped; the selected appointment is kept.
    clearSpan();
    ensureLoaded();
    viewport()->update();
    emit dateChanged(m_date);
}

void DayView::setPrimeTime(const QTime &from, const QTime &to)
{
    m_primeFrom = from;
    m_primeTo = to;
    viewport()->update();
}

void DayView::setDateFormat(const QString &format)
{
    m_dateFormat = format;
    viewport()->update();
}

QString DayView::headerText(const QDate &day) const
{
    return m_locale.toString(day, m_dateFormat);
}

bool DayView::isPrimeTime(int row) const
{
    const QTime start = m_rows.start(row);
    // Rows count as prime when they start within [from, to). With 9:00 to 19:00, the row starting
    // at 19:00 is off hours.
    return start >= m_primeFrom && start < m_primeTo;
}

void DayView::selectAppointment(const QString &id)
{
    // Only a real change repaints and emits the signal.
    if (id == m_selected)
        return;
    m_selected = id;
    viewport()->update();
    emit selectedAppointmentChanged(m_selected);
}

DayView::Span DayView::selectedSpan() const
{
    if (!m_spanDay.isValid() || m_spanAnchor < 0)
        return {};
    // Anchor and current are in either order when dragging upward, and the span always reports the
    // lower row first. E.g. anchor 10 and current 6 give rows 6 to 10.
    return {m_spanDay, std::min(m_spanAnchor, m_spanCurrent),
            std::max(m_spanAnchor, m_spanCurrent)};
}

void DayView::selectSpan(const QDate &day, int firstRow, int lastRow)
{
    m_spanDay = day;
    // Rows are clamped into the day's range; the anchor is where a drag began.
    m_spanAnchor = std::clamp(firstRow, 0, m_rows.count() - 1);
    m_spanCurrent = std::clamp(lastRow, 0, m_rows.count() - 1);
    viewport()->update();
}

void DayView::clearSpan()
{
    m_spanDay = QDate();
    m_spanAnchor = m_spanCurrent = -1;
    viewport()->update();
}

QDateTime DayView::spanStart() const
{
    const Span span = selectedSpan();
    return span.isValid() ? QDateTime(span.day, m_rows.start(span.firstRow)) : QDateTime();
}

QDateTime DayView::spanEnd() const
{
    const Span span = selectedSpan();
    // The end of the last row, so a single selected row still covers a full row of time.
    return span.isValid() ? QDateTime(span.day, m_rows.end(span.lastRow)) : QDateTime();
}

int DayView::rowHeight() const
{
    return std::max(fontMetrics().height() + 4, 16);
}

int DayView::headerHeight() const
{
    return fontMetrics().height() + 8;
}

void DayView::scrollToRow(int row)
{
    // Scroll values are pixels, so the row number is scaled by the row height.
    verticalScrollBar()->setValue(std::max(0, row) * rowHeight());
}

int DayView::topRow() const
{
    return verticalScrollBar()->value() / rowHeight();
}

double DayView::columnWidth() const
{
    // Columns split the width right of the gutter, never below one pixel. E.g. 746 pixels over 2
    // days gives 350 each.
    return std::max(1.0, double(viewport()->width() - kGutterWidth) / m_days);
}

double DayView::columnLeft(int column) const
{
    return kGutterWidth + column * columnWidth();
}

int DayView::columnAt(double x) const
{
    // The gutter has no column, and a point at the right edge is held to the last column.
    if (x < kGutterWidth)
        return -1;
    return std::min(m_days - 1, int((x - kGutterWidth) / columnWidth()));
}

int DayView::rowAt(double y) const
{
    // Turns a viewport y into a position within the rows by taking off the fixed header and adding
    // the scroll offset. Points above or below the rows clamp to the first or last row.
    const double content = y - headerHeight() + verticalScrollBar()->value();
    return std::clamp(int(std::floor(content / rowHeight())), 0, m_rows.count() - 1);
}

double DayView::yOfMinute(double minute) const
{
    // Minutes become rows by the granularity, then pixels. With 30-minute rows of 20 pixels, a
    // 24-pixel header and no scrolling, 9:30 (minute 570) lies at 24 + 19 × 20 = 404.
    return headerHeight() + minute / m_rows.granularity() * rowHeight() -
           verticalScrollBar()->value();
}

QRect DayView::cellRect(const QDate &day, int row) const
{
    // Days outside the shown columns give a null rectangle.
    const int column = int(m_date.daysTo(day));
    if (column < 0 || column >= m_days)
        return {};
    const double top = yOfMinute(m_rows.startMinute(row));
    return QRectF(columnLeft(column), top, columnWidth(), rowHeight()).toRect();
}

QRect DayView::appointmentRect(const QString &id) const
{
    // Columns are built left to right, so the first match is the block in the earliest shown day.
    for (const Block &block : blocks()) {
        if (block.appointment.id == id)
            return block.rect.toRect();
    }
    return {};
}

QList<DayView::Block> DayView::blocks() const
{
    QList<Block> result;
    if (!m_manager)
        return result;
    // Fetched once for the whole shown range, then split per column.
    QList<Appointment> shown = m_manager->appointments(m_schedule, m_date, lastDate());
    // During a move or resize the preview replaces the stored appointment, so the block follows
    // the mouse before anything is stored.
    if (m_dragging && (m_drag == Drag::Move || m_drag == Drag::Resize)) {
        for (Appointment &a : shown) {
            if (a.id == m_dragPreview.id)
                a = m_dragPreview;
        }
    }
    for (int column = 0; column < m_days; ++column) {
        const QDate day = m_date.addDays(column);
        QList<Appointment> ofDay;
        for (const Appointment &a : shown) {
            // An appointment crossing midnight gets a block in each column it touches.
            if (a.touchesDay(day))
                ofDay << a;
        }
        // DayLayout needs spans in order of their tops, and ties go by ID so the lanes stay the
        // same from one repaint to the next.
        std::sort(ofDay.begin(), ofDay.end(), [](const Appointment &a, const Appointment &b) {
            return a.start != b.start ? a.start < b.start : a.id < b.id;
        });
        QList<DayLayout::Span> spans;
        for (const Appointment &a : ofDay) {
            const auto [top, bottom] = minutesInDay(a, day);
            spans << DayLayout::Span{top, bottom};
        }
        const QList<DayLayout::Placement> placements = DayLayout::arrange(spans);
        // 2 pixels of margin on the left and 6 on the right keep blocks off the column lines.
        const double left = columnLeft(column) + 2;
        const double width = columnWidth() - 8;
        for (qsizetype i = 0; i < ofDay.size(); ++i) {
            // Overlapping appointments share the width equally. E.g. 3 lanes in 342 pixels give
            // 114 each, with lane 1 starting 114 pixels in.
            const double laneWidth = width / placements[i].lanes;
            const double top = yOfMinute(spans[i].top);
            // Blocks are at least half a row tall, so short or zero-length appointments stay
            // visible and can be picked.
            const double minimum = rowHeight() / 2.0;
            const double bottom = std::max(yOfMinute(spans[i].bottom), top + minimum);
            result << Block{
                ofDay[i], column,
                QRectF(left + placements[i].lane * laneWidth, top, laneWidth, bottom - top)};
        }
    }
    return result;
}

const DayView::Block *DayView::blockAt(const QPointF &pos, const QList<Block> &all) const
{
    // The last drawn is on top.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->rect.contains(pos))
            return &*it;
    }
    return nullptr;
}

void DayView::updateScrollBar()
{
    // Rows scroll beneath the header, so the visible height leaves it out. E.g. 48 rows of 20
    // pixels in a 424-pixel viewport with a 24-pixel header give a range of 960 − 400 = 560.
    const int visible = std::max(0, viewport()->height() - headerHeight());
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, m_rows.count() * rowHeight() - visible));
    bar->setPageStep(visible);
    bar->setSingleStep(rowHeight());
}

void DayView::ensureLoaded()
{
    // Nothing is loaded until both a manager and a schedule name are set.
    if (m_manager && !m_schedule.isEmpty())
        m_manager->ensureLoaded(m_schedule, m_date, lastDate());
}

void DayView::onAppointmentRemoved(const QString &id)
{
    // The drag is abandoned, so the release does not pass the removed appointment to the move
    // handler.
    if (m_dragging && m_dragOriginal.id == id) {
        m_dragging = false;
        m_drag = Drag::None;
    }
    if (id == m_selected)
        selectAppointment(QString());
}

void DayView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The visible height, and with it the scroll range, may have changed.
    updateScrollBar();
}

void DayView::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    // Everything is drawn from the scroll bar's value, so scrolling only needs a repaint.
    viewport()->update();
}

void DayView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(viewport());
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int header = headerHeight();
    const int rowH = rowHeight();
    p.fillRect(rect(), palette().base());

    const Span span = selectedSpan();
    // Only the rows in view are painted; the extra row covers a row cut off at the bottom.
    const int firstRow = std::max(0, verticalScrollBar()->value() / rowH);
    const int lastRow = std::min(m_rows.count() - 1, firstRow + height / rowH + 1);
    p.save();
    // Rows and blocks are clipped below the header, which is painted last over them.
    p.setClipRect(QRect(0, header, width, height - header));
    for (int row = firstRow; row <= lastRow; ++row) {
        const double top = yOfMinute(m_rows.startMinute(row));
        for (int column = 0; column < m_days; ++column) {
            const QDate day = m_date.addDays(column);
            const QRectF cell(columnLeft(column), top, columnWidth(), rowH);
            const bool inSpan =
                span.isValid() && span.day == day && row >= span.firstRow && row <= span.lastRow;
            // A selected span overrides the prime-time shading.
            p.fillRect(cell, inSpan             ? kSpanColour
                             : isPrimeTime(row) ? kPrimeColour
                                                : kOffHoursColour);
        }
        // A darker line closes each hour and the last row.
        const bool hourEnds = m_rows.end(row).minute() == 0 || row == m_rows.count() - 1;
        p.setPen(hourEnds ? kHourLineColour : kLineColour);
        p.drawLine(QPointF(kGutterWidth, top + rowH - 0.5), QPointF(width, top + rowH - 0.5));
        // The gutter: the hour at each whole hour.
        const QTime start = m_rows.start(row);
        p.fillRect(QRectF(0, top, kGutterWidth, rowH), kHeaderColour);
        if (start.minute() == 0) {
            p.setPen(palette().color(QPalette::Text));
            p.drawText(QRectF(0, top, kGutterWidth - 4, rowH), Qt::AlignRight | Qt::AlignTop,
                       start.toString(QStringLiteral("HH:mm")));
        }
        if (hourEnds) {
            p.setPen(kHourLineColour);
            p.drawLine(QPointF(0, top + rowH - 0.5), QPointF(kGutterWidth, top + rowH - 0.5));
        }
    }
    p.setPen(kHourLineColour);
    for (int column = 0; column <= m_days; ++column) {
        // The rightmost line is pulled in to width − 1 so that it stays visible.
        const double x = std::min(columnLeft(column), double(width - 1));
        p.drawLine(QPointF(x, header), QPointF(x, height));
    }

    // Blocks are drawn in blocks() order after the grid, and blockAt walks that order backwards to
    // find the topmost one.
    for (const Block &block : blocks()) {
        const bool selected = block.appointment.id == m_selected;
        const QRectF r = block.rect.adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(kBlockBorder, selected ? 2 : 1));
        p.setBrush(selected ? kSelectedBlockColour : kBlockColour);
        p.drawRoundedRect(r, 3, 3);
        const QString text = block.appointment.start.toString(QStringLiteral("HH:mm")) +
                             QLatin1Char('-') +
                             block.appointment.end.toString(QStringLiteral("HH:mm")) +
                             QLatin1Char(' ') + block.appointment.description;
        p.setPen(palette().color(QPalette::Text));
        p.save();
        // Text is clipped to the block, so a long description does not spill into its neighbours.
        p.setClipRect(r.adjusted(2, 1, -2, -1));
        p.drawText(r.adjusted(4, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        p.restore();
    }
    p.restore();

    // The header stays in place above the rows.
    p.fillRect(QRect(0, 0, width, header), kHeaderColour);
    p.setPen(palette().color(QPalette::Text));
    for (int column = 0; column < m_days; ++column) {
        const QRectF cell(columnLeft(column), 0, columnWidth(), header);
        // A date too long for its column is cut with an ellipsis.
        p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                   fontMetrics().elidedText(headerText(m_date.addDays(column)), Qt::ElideRight,
                                            int(cell.width()) - 4));
        p.setPen(kHourLineColour);
        p.drawLine(cell.topLeft(), cell.bottomLeft());
        p.setPen(palette().color(QPalette::Text));
    }
    p.setPen(kHourLineColour);
    p.drawLine(QPointF(0, header - 0.5), QPointF(width, header - 0.5));
}

Appointment DayView::draggedTo(Drag drag, const QPointF &pos) const
{
    Appointment moved = m_dragOriginal;
    // One row's length in seconds; 30-minute rows give 1800.
    const qint64 step = 60LL * m_rows.granularity();
    // Vertical travel is rounded to whole rows. With 20-pixel rows, 25 pixels down moves one row
    // and 35 moves two.
    const int rowsMoved = int(std::lround((pos.y() - m_pressPos.y()) / rowHeight()));
    if (drag == Drag::Resize) {
        const QDateTime end = m_dragOriginal.end.addSecs(rowsMoved * step);
        // Never shorter than one row, never past the end of its day.
        const QDateTime dayEnd(m_dragOriginal.start.date(), QTime(23, 59));
        // The end stays at least one row after the start and no later than 23:59 of the start's
        // day. When the start is so late that one row passes 23:59, both bounds are that one-row
        // end.
        moved.end = std::clamp(end, m_dragOriginal.start.addSecs(step),
                               std::max(dayEnd, m_dragOriginal.start.addSecs(step)));
        return moved;
    }
    const int fromColumn = columnAt(m_pressPos.x());
    const int toColumn =
        columnAt(std::clamp(pos.x(), double(kGutterWidth), double(viewport()->width() - 1)));
    // A press outside the columns moves no days.
    const int daysMoved = fromColumn < 0 || toColumn < 0 ? 0 : toColumn - fromColumn;
    QDateTime start = m_dragOriginal.start.addDays(daysMoved).addSecs(rowsMoved * step);
    const qint64 length = m_dragOriginal.start.secsTo(m_dragOriginal.end);
    // A move keeps the appointment inside the day it lands on.
    const QDate day = m_dragOriginal.start.date().addDays(daysMoved);
    const QDateTime dayStart(day, QTime(0, 0));
    const QDateTime latest(day, QTime(23, 59));
    // The start is clamped so the whole appointment fits between midnight and 23:59 of the landing
    // day, and anything longer starts at midnight. E.g. a 2-hour appointment dragged to 23:00
    // starts at 21:59.
    start = std::clamp(start, dayStart, std::max(dayStart, latest.addSecs(-length)));
    moved.start = start;
    moved.end = start.addSecs(length);
    return moved;
}

void DayView::mousePressEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // Only left presses inside the grid are handled here; the rest go to the base class.
    if (event->button() != Qt::LeftButton || pos.y() < headerHeight() || columnAt(pos.x()) < 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_pressed = true;
    // The blocks are computed once, so the hit test and the edge test use the same layout.
    const QList<Block> all = blocks();
    m_pressPos = pos;
    m_dragging = false;
    if (const Block *block = blockAt(pos, all)) {
        clearSpan();
        const Appointment appointment = block->appointment;
        const bool onEdge = block->rect.bottom() - pos.y() <= kResizeEdge;
        selectAppointment(appointment.id);
        // Only an editable view with the appointment still in the manager arms a drag. The
        // manager's copy is kept as the original that draggedTo starts from.
        if (isEditable() && m_manager && m_manager->find(appointment.id)) {
            m_drag = onEdge ? Drag::Resize : Drag::Move;
            m_dragOriginal = *m_manager->find(appointment.id);
            m_dragPreview = m_dragOriginal;
        } else {
            m_drag = Drag::None;
        }
        return;
    }
    // A press on empty cells clears the appointment selection and starts a one-row span there.
    selectAppointment(QString());
    m_drag = Drag::Span;
    const int row = rowAt(pos.y());
    selectSpan(m_date.addDays(columnAt(pos.x())), row, row);
}

void DayView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // With no drag armed or the button no longer held, a move only updates the cursor.
    if (m_drag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        // The lower edge of an editable appointment shows the resize cursor.
        const Block *block = isEditable() ? blockAt(pos, blocks()) : nullptr;
        viewport()->setCursor(block && block->rect.bottom() - pos.y() <= kResizeEdge
                                  ? Qt::SizeVerCursor
                                  : Qt::ArrowCursor);
        return;
    }
    if (m_drag == Drag::Span) {
        // The anchor stays at the pressed row and only the other end follows the mouse.
        m_spanCurrent = rowAt(pos.y());
        viewport()->update();
        return;
    }
    // Below the threshold nothing moves. Once past it, the drag stays on even if the mouse comes
    // back.
    if (!m_dragging && (pos - m_pressPos).manhattanLength() < kDragThreshold)
        return;
    m_dragging = true;
    m_dragPreview = draggedTo(m_drag, pos);
    viewport()->update();
}

void DayView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Drag state is reset before the handler runs, so a handler that repaints or removes the
    // appointment sees no drag in progress.
    const Drag drag = std::exchange(m_drag, Drag::None);
    const bool dragged = std::exchange(m_dragging, false);
    // The handler is called only after a real drag of an armed block, and only when the times
    // changed.
    if ((drag == Drag::Move || drag == Drag::Resize) && dragged) {
        // The result is computed again from the release point, not taken from the last preview.
        const Appointment moved = draggedTo(drag, event->position());
        viewport()->update();
        if (moved != m_dragOriginal && m_moveHandler) {
            try {
                m_moveHandler(moved);
            } catch (const std::exception &e) {
                // The handler reports its own errors; this only keeps them off the event loop.
                qWarning("Zelk: an appointment could not be moved: %s", e.what());
            } catch (...) {
                qWarning("Zelk: an appointment could not be moved");
            }
        }
    }
    // clicked() goes out once for each press that reached the grid, after any drag is handled.
    if (std::exchange(m_pressed, false))
        emit clicked();
}

void DayView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double clicks on the header are ignored.
    if (event->button() == Qt::LeftButton && event->position().y() >= headerHeight())
        emit doubleClicked();
}

void DayView::contextMenuEvent(QContextMenuEvent *event)
{
    // Events of the viewport come in its own coordinates.
    const QPointF pos(event->pos());
    // A right click on a block selects it, so the menu acts on it; on empty space the selection is
    // kept.
    if (pos.y() >= headerHeight()) {
        if (const Block *block = blockAt(pos, blocks()))
            selectAppointment(block->appointment.id);
    }
    // The menu is requested wherever the click falls, header included.
    emit contextMenuRequested(event->globalPos());
}

} // namespace platform::scheduler
