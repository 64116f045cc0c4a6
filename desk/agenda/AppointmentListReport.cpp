/*
 * Lays out the appointment list's landscape report once, in the constructor, and fills it while it
 * prints. The header, detail and footer bands each place labels at fixed positions in report units
 * and install a beforePrint callback. setRecords makes the report set m_current to each record,
 * and the detail callback reads m_rows at m_current, so the object must outlive any printing of
 * its report. columnPlaces gives the same grid to the captions and the cells, so they line up.
 */
#include "desk/agenda/AppointmentListReport.h"

#include "desk/agenda/AppointmentText.h"
#include "desk/common/AgencyLetterhead.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportLine.h"
#include "platform/report/ReportPicture.h"
#include "platform/report/ReportUnits.h"

#include <array>

namespace desk::agenda {

namespace {

using platform::report::ReportBand;
using platform::report::reportFont;
using platform::report::ReportLabel;
using platform::report::ReportLine;
using platform::report::ReportPicture;

// Left edge and width of the six columns, in report units; the last one takes the rest.
struct ColumnPlace {
    double left;
    double width;
};

std::array<ColumnPlace, 6> columnPlaces(double width)
{
    // The fixed columns end at 808 (598 + 210), with gaps between. The sixth column starts at 812
    // and ends 2 units short of the printable width, e.g. a width of 1000 gives it 186.
    return {{{2, 72}, {78, 86}, {168, 86}, {258, 336}, {598, 210}, {812, width - 814}}};
}

} // namespace

AppointmentListReport::AppointmentListReport(QList<AppointmentRow> rows, const QString &title,
                                             const desk::common::AgencyLetterhead &letterhead)
    : m_rows(std::move(rows)),
      m_report(QStringLiteral("Elenco Appuntamenti"), QPageLayout::Landscape)
{
    addHeader(title, letterhead);
    addDetail();
    addFooter(letterhead);
    // The callback records which row the report is on, for the detail band's callback. m_rows is
    // already filled here, by the member initializer.
    m_report.setRecords(int(m_rows.size()), [this](int record) { m_current = record; });
}

void AppointmentListReport::addHeader(const QString &title,
                                      const desk::common::AgencyLetterhead &letterhead)
{
    const double width = m_report.printableWidth();
    ReportBand &band = m_report.pageHeader();
    band.setHeight(96);
    // Left empty; the letterhead fills the name and logo before each page header prints.
    auto *name = band.add<ReportLabel>(QRectF(0, 18, width, 17), QString(), reportFont(10, true));
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *logo = band.add<ReportPicture>(QRectF(width - 66, 1, 66, 49));
    auto *heading = band.add<ReportLabel>(QRectF(0, 54, width, 18),
                                          QStringLiteral("Elenco Appuntamenti per ") + title,
                                          reportFont(10, true));
    heading->setAlignment(Qt::AlignCenter);
    band.add<ReportLine>(QRectF(0, 76, width, 0));
    // Same order as columnPlaces and the detail band's six cells.
    static const char *const captions[] = {"Data",        "Inizio App.to",    "Fine App.to",
                                           "Descrizione", "Cliente Annuncio", "Cliente Richiesta"};
    const auto places = columnPlaces(width);
    for (std::size_t i = 0; i < places.size(); ++i) {
        band.add<ReportLabel>(QRectF(places[i].left, 78, places[i].width, 16),
                              QString::fromUtf8(captions[i]), reportFont(8, true));
    }
    band.add<ReportLine>(QRectF(0, 95, width, 0));
    // The letterhead is copied into the callback, so the header does not need the caller's
    // letterhead after construction.
    band.setBeforePrint(
        [letterhead, name, logo](ReportBand &b) { letterhead.fillHeader(b, *name, *logo, false); });
}

void AppointmentListReport::addDetail()
{
    const double width = m_report.printableWidth();
    ReportBand &band = m_report.addRecordBand(20);
    band.setBorder(true);
    const auto places = columnPlaces(width);
    std::array<ReportLabel *, 6> cells{};
    for (std::size_t i = 0; i < places.size(); ++i) {
        cells[i] = band.add<ReportLabel>(QRectF(places[i].left, 2, places[i].width, 16));
        cells[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // Only the description may grow, so a long description makes its bordered row taller while the
    // other cells stay one line.
    cells[3]->setGrows(true);
    // cells is copied as six label pointers; this is captured for m_rows and m_current.
    band.setBeforePrint([this, cells](ReportBand &) {
        const AppointmentRow &row = m_rows.at(m_current);
        cells[0]->setText(AppointmentText::date(row.start));
        cells[1]->setText(AppointmentText::shortTime(row.start));
        cells[2]->setText(AppointmentText::shortTime(row.end));
        cells[3]->setText(row.description);
        // Names only, unlike the list model, which adds phones and e-mail.
        cells[4]->setText(row.listingClient);
        cells[5]->setText(row.requestClient);
    });
}

void AppointmentListReport::addFooter(const desk::common::AgencyLetterhead &letterhead)
{
    const double width = m_report.printableWidth();
    ReportBand &band = m_report.pageFooter();
    band.setHeight(34);
    band.add<ReportLine>(QRectF(0, 1, width, 0));
    auto *label = band.add<ReportLabel>(QRectF(0, 4, width, 28));
    label->setGrows(true);
    label->setAlignment(Qt::AlignCenter);
    // Refilled before each page footer prints.
    band.setBeforePrint([letterhead, label](ReportBand &) {
        letterhead.fillFooter(*label, desk::common::AgencyLetterhead::Footer::Full);
    });
}

} // namespace desk::agenda
