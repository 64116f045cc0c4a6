/*
 * Draws a calendar grid widget whose rows of seven days start at a date chosen by a subclass, and
 * maps clicks back to days and appointment lines. Every geometry value is recomputed from the font
 * and the widget size on each call, so paintEvent, cellRect, lineRect and the mouse handlers agree
 * without a cached layout. Appointments are read from the manager on demand through lines().
 * setManager, setScheduleName and setDisplayDate each ask the manager to load the shown days and
 * then repaint, and the manager's change signal repaints too. The selection holds at most one day
 * and is cleared when the grid's first date moves.
 */
#include "platform/scheduler/GlanceView.h"

#include "platform/scheduler/ScheduleManager.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::scheduler {

namespace {

// The fill colours, in order: the view title band, the day-name row and unselected cell headers, a
// selected cell's header, the body of cells outside the period, and the grid lines.
const QColor kTitleColour(210, 218, 235);
const QColor kCellTitleColour(230, 230, 230);
const QColor kSelectedTitleColour(150, 188, 250);
const QColor kOutsideColour(242, 242, 242);
const QColor kGridColour(170, 170, 170);
// Once three lines exist, the remaining words join the third line, which is then elided.
constexpr int kMaxCellTitleLines = 3;
constexpr int kCellTitlePadding = 3; // each side

} // namespace

GlanceView::GlanceView(int rows, QWidget *parent) : QWidget(parent), m_rows(rows)
{
    // The view starts on today's week or month, with nothing selected.
    m_displayDate = QDate::currentDate();
    // QLocale numbers the days from 1 for Monday to 7 for Sunday, so the list starts on Monday, as
    // setDayNames expects.
    for (int day = 1; day <= 7; ++day)
        m_dayNames << m_locale.dayName(day, QLocale::ShortFormat);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The window colour is replaced by the base colour, so the auto-filled background matches what
    // paintEvent fills.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
}

void GlanceView::setManager(ScheduleManager *manager)
{
    // Setting the same manager again neither reconnects nor reloads.
    if (m_manager == manager)
        return;
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    if (m_manager)
        connect(m_manager, &ScheduleManager::appointmentsChanged, this,
                qOverload<>(&QWidget::update));
    ensureLoaded();
    update();
}

void GlanceView::setScheduleName(const QString &name)
{
    // An unchanged name is not checked for; the manager skips the load when every shown day is
    // already loaded.
    m_schedule = name;
    ensureLoaded();
    update();
}

void GlanceView::setDisplayDate(const QDate &date)
{
    // An invalid date is ignored, and the grid stays where it was.
    if (!date.isValid())
        return;
    const QDate before = firstDate();
    m_displayDate = date;
    // The selection survives a new display date that keeps the same grid, for example another day
    // of the same week, or of the same month in the month view.
    if (firstDate() != before && !m_selected.isEmpty()) {
        m_selected.clear();
        emit selectionChanged();
    }
    ensureLoaded();
    update();
}

QDate GlanceView::firstDate() const
{
    return firstDateFor(m_displayDate);
}

QDate GlanceView::lastDate() const
{
    // The grid holds 7 days per row: with 6 rows and a first date of 3 March, the last date is 41
    // days later, 13 April.
    return firstDate().addDays(7 * m_rows - 1);
}

void GlanceView::setTitleFormatter(TitleFormatter formatter)
{
    m_titleFormatter = std::move(formatter);
    update();
}

void GlanceView::setCellTitleFormatter(CellTitleFormatter formatter)
{
    m_cellTitleFormatter = std::move(formatter);
    update();
}

void GlanceView::setDayNames(const QStringList &names)
{
    // A list that does not hold exactly seven names is ignored, though the widget still repaints.
    if (names.size() == 7)
        m_dayNames = names;
    update();
}

QString GlanceView::title() const
{
    // When a formatter is set, it receives the first and last shown dates; otherwise the subclass
    // supplies the title.
    return m_titleFormatter ? m_titleFormatter(firstDate(), lastDate()) : defaultTitle();
}

QString GlanceView::cellTitle(const QDate &day) const
{
    return m_cellTitleFormatter ? m_cellTitleFormatter(day) : defaultCellTitle(day);
}

QStringList GlanceView::cellTitleLines(const QDate &day) const
{
    const QFontMetrics metrics = fontMetrics();
    // room is the cell width less the padding on both sides; it follows the widget width, so the
    // line breaks change on resize.
    const int room = cellRect(day).width() - 2 * kCellTitlePadding;
    // Empty parts are skipped, so runs of spaces collapse and a blank title yields no lines.
    const QStringList words = cellTitle(day).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    for (const QString &word : words) {
        // A word starts a new line when there is none yet, or when it would overflow the current
        // line while fewer than three lines exist. Otherwise it is appended, even past room once
        // on the third line. With room for two words per line, seven words give lines of 2, 2 and
        // 3 words.
        const QString joined = lines.isEmpty() ? word : lines.last() + QLatin1Char(' ') + word;
        // The last line takes the rest of the words, to be elided.
        if (lines.isEmpty() ||
            (metrics.horizontalAdvance(joined) > room && lines.size() < kMaxCellTitleLines))
            lines << word;
        else
            lines.last() = joined;
    }
    // Eliding shortens only the lines wider than room: a single long word, or an overfull third
    // line.
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, room);
    return lines;
}

int GlanceView::cellTitleHeight() const
{
    // The count starts at one line, so an empty title still reserves a header.
    qsizetype lines = 1;
    // Every shown day is scanned, so all cell headers share the height of the tallest title: a
    // 3-line title anywhere makes every header 3 line heights plus 1 pixel tall.
    for (QDate day = firstDate(); day <= lastDate(); day = day.addDays(1))
        lines = std::max(lines, cellTitleLines(day).size());
    return int(lines) * lineHeight() + 1;
}

void GlanceView::selectDate(const QDate &day)
{
    // Selecting the only selected day again changes nothing and emits no signal.
    if (m_selected.size() == 1 && m_selected.front() == day)
        return;
    m_selected = {day};
    update();
    emit selectionChanged();
}

int GlanceView::titleHeight() const
{
    // The band heights come from the current font, so they follow font changes without any
    // caching.
    return fontMetrics().height() + 10;
}

int GlanceView::dayNamesHeight() const
{
    return fontMetrics().height() + 4;
}

int GlanceView::lineHeight() const
{
    return fontMetrics().height() + 1;
}

QRect GlanceView::cellRect(const QDate &day) const
{
    // index is the day's position in the grid counted from firstDate; a day before or past the
    // grid gives a null rect.
    const qint64 index = firstDate().daysTo(day);
    if (index < 0 || index >= 7 * m_rows)
        return {};
    const int top = titleHeight() + dayNamesHeight();
    // Sizes are divided as doubles and rounded only at the end, so the seven cells span the full
    // width; a width of 703 gives cells about 100.4 pixels wide.
    const double cellWidth = width() / 7.0;
    const double cellHeight = double(height() - top) / m_rows;
    // Cells run row by row: index 9 lands in column 2 of row 1.
    const int column = int(index % 7);
    const int row = int(index / 7);
    return QRectF(column * cellWidth, top + row * cellHeight, cellWidth, cellHeight).toRect();
}

QList<Appointment> GlanceView::lines(const QDate &day) const
{
    QList<Appointment> result;
    if (!m_manager)
        return result;
    // The manager returns the appointments touching the day, ordered by start, end and ID. Only
    // those starting that day are kept, so a multi-day appointment is listed only in its first
    // day's cell.
    for (const Appointment &a : m_manager->appointments(m_schedule, day, day)) {
        if (a.start.date() == day)
            result << a;
    }
    return result;
}

int GlanceView::visibleLines(const QRect &cell, int titleHeight) const
{
    // The pixel below the header is left unused, and a cell shorter than its header gives 0 lines.
    // A cell 80 tall with a header of 19 and lines of 15 shows (80 − 19 − 1) / 15 = 4 lines.
    return std::max(0, (cell.height() - titleHeight - 1) / lineHeight());
}

QRect GlanceView::lineBox(const QRect &cell, int titleHeight, int line) const
{
    // Lines are inset 2 pixels on each side and start 1 pixel below the header, stacked by line
    // height.
    return QRect(cell.left() + 2, cell.top() + titleHeight + 1 + line * lineHeight(),
                 cell.width() - 4, lineHeight());
}

QRect GlanceView::lineRect(const QDate &day, int line) const
{
    const QRect cell = cellRect(day);
    const int titleHeight = cellTitleHeight();
    // The rect is null for a day outside the grid, a line that does not fit, or a line past the
    // day's appointments. The overflow count line still gets a rect here.
    if (cell.isNull() || line < 0 || line >= visibleLines(cell, titleHeight) ||
        line >= lines(day).size())
        return {};
    return lineBox(cell, titleHeight, line);
}

QDate GlanceView::dateAt(const QPoint &pos) const
{
    // A point in the title bands or outside every cell gives an invalid date.
    for (QDate day = firstDate(); day <= lastDate(); day = day.addDays(1)) {
        if (cellRect(day).contains(pos))
            return day;
    }
    return {};
}

void GlanceView::ensureLoaded()
{
    // Nothing loads until both a manager and a schedule name are set. The schedule name is also
    // passed as the batch name, so appointments first loaded here join this schedule.
    if (m_manager && !m_schedule.isEmpty())
        m_manager->ensureLoaded(m_schedule, firstDate(), lastDate());
}

void GlanceView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(this);
    const QColor text = palette().color(QPalette::Text);
    p.fillRect(rect(), palette().base());

    const QRect titleBox(0, 0, width(), titleHeight());
    p.fillRect(titleBox, kTitleColour);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(text);
    p.drawText(titleBox, Qt::AlignCenter, title());
    // The normal font is restored for the day names and the cells.
    p.setFont(font());

    const double cellWidth = width() / 7.0;
    const QRect namesBox(0, titleHeight(), width(), dayNamesHeight());
    p.fillRect(namesBox, kCellTitleColour);
    for (int column = 0; column < 7; ++column) {
        // value() returns an empty name for a missing entry, though setDayNames keeps the list at
        // seven.
        p.drawText(QRectF(column * cellWidth, namesBox.top(), cellWidth, namesBox.height()),
                   Qt::AlignCenter, m_dayNames.value(column));
    }

    // This is computed once per paint, because it scans every day's title.
    const int titleHeight = cellTitleHeight();
    for (QDate day = firstDate(); day <= lastDate(); day = day.addDays(1)) {
        const QRect cell = cellRect(day);
        const bool selected = m_selected.contains(day);
        // A day outside the period gets a shaded body and grey title text.
        if (!isInPeriod(day))
            p.fillRect(cell, kOutsideColour);
        const QRect head(cell.left(), cell.top(), cell.width(), titleHeight);
        p.fillRect(head, selected ? kSelectedTitleColour : kCellTitleColour);
        p.setPen(isInPeriod(day) ? text : QColor(130, 130, 130));
        const QStringList titleLines = cellTitleLines(day);
        for (qsizetype i = 0; i < titleLines.size(); ++i) {
            const QRect line(head.left() + kCellTitlePadding, head.top() + int(i) * lineHeight(),
                             head.width() - 2 * kCellTitlePadding, lineHeight() + 1);
            p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, titleLines.at(i));
        }
        const QList<Appointment> shown = lines(day);
        const int room = visibleLines(cell, titleHeight);
        for (int i = 0; i < shown.size() && i < room; ++i) {
            // Each line shows the start time and the first line of the description, trimmed.
            QString line = shown[i].start.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') +
                           shown[i].description.section(QLatin1Char('\n'), 0, 0).trimmed();
            // When there are more appointments than lines, the last visible line counts the ones
            // not listed: with room 3 and 5 appointments, the third line reports 3 more.
            if (i == room - 1 && shown.size() > room)
                line = QStringLiteral("… e altri %1").arg(shown.size() - i);
            // The text is indented 2 more pixels and elided to the cell width less 8.
            p.drawText(lineBox(cell, titleHeight, i).adjusted(2, 0, 0, 0),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       fontMetrics().elidedText(line, Qt::ElideRight, cell.width() - 8));
        }
        p.setPen(kGridColour);
        // The rect is shrunk by one pixel so its right and bottom edges are drawn inside the cell.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void GlanceView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Focus is taken even when the click misses every cell.
    setFocus(Qt::MouseFocusReason);
    const QDate day = dateAt(event->position().toPoint());
    if (day.isValid())
        selectDate(day);
    // clicked is emitted on every left press, after selectionChanged when a new day was selected.
    emit clicked();
}

void GlanceView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const QDate day = dateAt(pos);
    if (day.isValid()) {
        const QList<Appointment> shown = lines(day);
        const QRect cell = cellRect(day);
        const int titleHeight = cellTitleHeight();
        const int room = visibleLines(cell, titleHeight);
        for (int i = 0; i < shown.size() && i < room; ++i) {
            // The last line of a full cell counts the appointments it cannot show.
            const bool overflow = i == room - 1 && shown.size() > room;
            // Only the box of a listed appointment matches; any other point, including the
            // overflow line, falls through to doubleClicked.
            if (!overflow && lineBox(cell, titleHeight, i).contains(pos)) {
                // The first matching line wins and returns, so doubleClicked is not emitted as
                // well.
                emit lineDoubleClicked(shown[i].id);
                return;
            }
        }
    }
    emit doubleClicked();
}

} // namespace platform::scheduler
