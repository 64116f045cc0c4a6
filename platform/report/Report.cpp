/*
 * Lays a report out on a paged device. render() sets A4 with the report's margins and scales the
 * painter so one unit is 1/96 inch. Then, for each record, it calls the record hook, prepares the
 * record bands and passes their heights to the Pager. The Pager keeps the position on the current
 * page, paints the header and footer when it starts a page, and places or slices bands between
 * them.
 */
#include "platform/report/Report.h"

#include "platform/report/RenderContext.h"
#include "platform/report/ReportUnits.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace platform::report {

namespace {

// Tolerance in report units, so that rounding in measured heights forces no page break or extra
// slice.
constexpr double kEpsilon = 0.01;

} // namespace

// Places bands on the pages of one run: starts pages with their header and footer and keeps
// the position on the current page.
class Report::Pager {
public:
    Pager(Report &report, QPagedPaintDevice &device, QPainter &painter,
          const RenderContext &context, const QSizeF &page)
        : m_report(report), m_device(device), m_painter(painter), m_context(context), m_page(page)
    {
    }

    void startPage()
    {
        if (m_pages > 0)
            m_device.newPage();
        ++m_pages;
        m_top = 0.0;
        // prepare() runs the header's hooks for every page, after the record hook of that page's
        // first record; a header that does not print leaves the body starting at 0.
        if (m_report.m_pageHeader.prepare()) {
            m_report.m_pageHeader.paint(m_painter, QPointF(0, 0), m_page.width(), m_context);
            m_top = m_report.m_pageHeader.printHeight(m_context);
        }
        m_bottom = m_page.height();
        if (m_report.m_pageFooter.prepare()) {
            const double height = m_report.m_pageFooter.printHeight(m_context);
            m_bottom = m_page.height() - height;
            m_report.m_pageFooter.paint(m_painter, QPointF(0, m_bottom), m_page.width(), m_context);
        }
        m_y = m_top;
    }

    bool pageIsEmpty() const { return m_y <= m_top + kEpsilon; }
    double room() const { return m_bottom - m_y; }
    double body() const { return m_bottom - m_top; }

    void place(const ReportBand &band, double height)
    {
        // A band that misses the room moves to a new page when it keeps together or no room is
        // left, but never off an empty page, where a new page would not help.
        if (height > room() + kEpsilon && !pageIsEmpty() &&
            (band.keepsTogether() || room() <= kEpsilon))
            startPage();
        if (height <= room() + kEpsilon) {
            band.paint(m_painter, QPointF(0, m_y), m_page.width(), m_context);
            m_y += height;
            return;
        }
        // Taller than what is left: cut across pages.
        double printed = 0.0;
        // Each slice paints the whole band shifted up by what already printed, clipped to the
        // slice. For example, a 1500-unit band that does not keep together, with 400 left and a
        // 1000-unit body, prints 400 here, 1000 on the next page and 100 on the third.
        while (printed < height - kEpsilon) {
            if (room() <= kEpsilon)
                startPage();
            const double slice = std::min(room(), height - printed);
            m_painter.save();
            m_painter.setClipRect(QRectF(0, m_y, m_page.width(), slice));
            band.paint(m_painter, QPointF(0, m_y - printed), m_page.width(), m_context);
            m_painter.restore();
            printed += slice;
            m_y += slice;
        }
    }

    int pages() const { return m_pages; }

private:
    Report &m_report;
    QPagedPaintDevice &m_device;
    QPainter &m_painter;
    const RenderContext &m_context;
    QSizeF m_page;
    int m_pages = 0;
    double m_top = 0.0;
    double m_bottom = 0.0;
    double m_y = 0.0;
};

Report::Report(const QString &title, QPageLayout::Orientation orientation, double marginsMm)
    : m_title(title), m_orientation(orientation), m_marginsMm(marginsMm)
{
}

QPageLayout Report::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), m_orientation,
                       QMarginsF(m_marginsMm, m_marginsMm, m_marginsMm, m_marginsMm),
                       QPageLayout::Millimeter);
}

QSizeF Report::printableSize() const
{
    const QRectF inches = pageLayout().paintRect(QPageLayout::Inch);
    return inches.size() * kUnitsPerInch;
}

ReportBand &Report::addRecordBand(double height)
{
    // Bands are held by unique_ptr, so the returned reference stays valid when more bands are
    // added.
    m_recordBands.push_back(std::make_unique<ReportBand>(height));
    return *m_recordBands.back();
}

void Report::setRecords(int count, RecordHook hook)
{
    m_recordCount = count;
    m_recordHook = std::move(hook);
}

int Report::render(QPagedPaintDevice &device)
{
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("the report cannot be painted on its device");
    const QPageLayout layout = device.pageLayout();
    const double dpi = device.logicalDpiX();
    const RenderContext context(&device, dpi);
    // The painter starts at the printable area's top left corner, in device dots.
    painter.scale(context.scale(), context.scale());
    // At 600 dpi the scale is 6.25, so an A4 portrait body with 12.7 mm margins is about 4361 dots
    // wide, which is about 698 units.
    const QSizeF page = QSizeF(layout.paintRectPixels(int(dpi)).size()) / context.scale();

    Pager pager(*this, device, painter, context, page);
    // A page starts after the record hook of the record that begins it, so that a header can
    // show that record.
    if (m_recordCount == 0)
        pager.startPage();
    // One height per record band, reused for every record; -1 marks a band whose prepare() said it
    // does not print.
    std::vector<double> heights(m_recordBands.size());
    for (int record = 0; record < m_recordCount; ++record) {
        if (m_recordHook)
            m_recordHook(record);
        if (record == 0 || m_pageBreakBetweenRecords)
            pager.startPage();
        // Only printing bands count. A record taller than a whole body is not moved, since no page
        // would hold it, and its bands then break by their own rules in place().
        double total = 0.0;
        for (std::size_t i = 0; i < m_recordBands.size(); ++i) {
            heights[i] =
                m_recordBands[i]->prepare() ? m_recordBands[i]->printHeight(context) : -1.0;
            total += std::max(0.0, heights[i]);
        }
        // A record's bands stay together when they fit on one page.
        if (total > pager.room() + kEpsilon && !pager.pageIsEmpty() &&
            total <= pager.body() + kEpsilon)
            pager.startPage();
        for (std::size_t i = 0; i < m_recordBands.size(); ++i) {
            if (heights[i] >= 0.0)
                pager.place(*m_recordBands[i], heights[i]);
        }
    }
    painter.end();
    return pager.pages();
}

int Report::renderToPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("Zelk"));
    writer.setResolution(600);
    const int pages = render(writer);
    // render() reports no failure to write, so the file's presence is checked instead.
    if (!QFile::exists(path))
        throw std::runtime_error("the report could not be written to " + path.toStdString());
    return pages;
}

} // namespace platform::report
