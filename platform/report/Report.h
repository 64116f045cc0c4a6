#pragma once

#include "platform/report/ReportBand.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace platform::report {

class RenderContext;

// A banded report on A4 paper: a page header and a page footer on every page, and for each
// record its record bands (the detail and the sub-bands below it) in their order.
//
// Records: the report knows only their number; before a record's bands print, the record
// hook is called with the record's index, and the bands' hooks read the record from the
// caller's own data. A record's bands are kept together on one page when they fit on a page;
// a band taller than a page is cut across pages. With nothing to print, one page with header
// and footer prints.
//
// GUI thread only (fonts and pictures); rendering is synchronous.
class Report {
public:
    // margins: on all four sides, in millimetres.
    explicit Report(const QString &title,
                    QPageLayout::Orientation orientation = QPageLayout::Portrait,
                    double marginsMm = 12.7);
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    const QString &title() const { return m_title; }
    QPageLayout pageLayout() const;
    // The printable area in report units (1/96 inch).
    QSizeF printableSize() const;
    double printableWidth() const { return printableSize().width(); }

    ReportBand &pageHeader() { return m_pageHeader; }
    ReportBand &pageFooter() { return m_pageFooter; }
    // The bands printed for each record, in order; the first is the detail.
    ReportBand &addRecordBand(double height);
    const std::vector<std::unique_ptr<ReportBand>> &recordBands() const { return m_recordBands; }

    using RecordHook = std::function<void(int record)>;
    void setRecords(int count, RecordHook hook);
    int recordCount() const { return m_recordCount; }
    // Each record starts a new page (one poster per page); the page header then shows the
    // page's record.
    void setPageBreakBetweenRecords(bool pageBreak) { m_pageBreakBetweenRecords = pageBreak; }

    // Paints every page on a device that is not yet painted on (a QPdfWriter or QPrinter,
    // whose page layout this sets when it is still open to change). Returns the number of
    // pages.
    int render(QPagedPaintDevice &device);
    // Writes the report as a PDF file; throws std::runtime_error when the file cannot be
    // written.
    int renderToPdf(const QString &path);

private:
    class Pager;

    QString m_title;
    QPageLayout::Orientation m_orientation;
    double m_marginsMm;
    ReportBand m_pageHeader;
    ReportBand m_pageFooter;
    std::vector<std::unique_ptr<ReportBand>> m_recordBands;
    int m_recordCount = 0;
    RecordHook m_recordHook;
    bool m_pageBreakBetweenRecords = false;
};

} // namespace platform::report
