#include "desk/agenda/AppointmentPrintReport.h"

#include "desk/agenda/AppointmentText.h"
#include "desk/common/AgencyLetterhead.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportLine.h"
#include "platform/report/ReportUnits.h"

namespace desk::agenda {

namespace {

using platform::report::ReportBand;
using platform::report::reportFont;
using platform::report::ReportLabel;
using platform::report::ReportLine;

constexpr double kLine = 16.0;
constexpr double kValuesLeft = 88.0;

ReportLabel *addText(ReportBand &band, double x, double y, double width, bool bold = false)
{
    return band.add<ReportLabel>(QRectF(x, y, width, kLine), QString(), reportFont(8, bold));
}

} // namespace

AppointmentPrintReport::AppointmentPrintReport(QList<AppointmentRow> rows,
                                               const desk::common::AgencyLetterhead &letterhead,
                                               bool listingInfo, bool requestInfo)
    : m_rows(std::move(rows)), m_report(QStringLiteral("Elenco Appuntamenti"))
{
    letterhead.addStandardHeader(m_report, true);
    letterhead.addStandardFooter(m_report, desk::common::AgencyLetterhead::Footer::Short);
    addDetail();
    addListingInfo(listingInfo);
    addRequestInfo(requestInfo);
    m_report.setRecords(int(m_rows.size()), [this](int record) { m_current = record; });
}

void AppointmentPrintReport::addDetail()
{
    const double width = m_report.printableWidth();
    ReportBand &band = m_report.addRecordBand(24);
    band.add<ReportLine>(QRectF(0, 1, width, 0));
    ReportLabel *day = addText(band, 0, 5, 84, true);
    ReportLabel *start = addText(band, kValuesLeft, 5, 40, true);
    ReportLabel *end = addText(band, kValuesLeft + 42, 5, 40, true);
    ReportLabel *description = addText(band, kValuesLeft + 88, 5, width - kValuesLeft - 88);
    description->setGrows(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    band.setBeforePrint([=, this](ReportBand &) {
        const AppointmentRow &row = current();
        day->setText(AppointmentText::dayAndMonth(row.start));
        start->setText(AppointmentText::shortTime(row.start));
        end->setText(AppointmentText::shortTime(row.end));
        description->setText(row.description);
    });
}

void AppointmentPrintReport::addListingInfo(bool wanted)
{
    const double width = m_report.printableWidth();
    ReportBand &band = m_report.addRecordBand(58);
    band.setBorder(true);
    addText(band, 3, 2, 82, true)->setText(QStringLiteral("Info Annuncio:"));
    const double contactWidth = (width - kValuesLeft - 4) / 6.0;
    ReportLabel *owner = addText(band, kValuesLeft, 2, contactWidth * 2 - 2);
    ReportLabel *phones[3];
    for (int i = 0; i < 3; ++i)
        phones[i] = addText(band, kValuesLeft + contactWidth * (2 + i), 2, contactWidth - 2);
    ReportLabel *email = addText(band, kValuesLeft + contactWidth * 5, 2, contactWidth);
    const double placeWidth = (width - kValuesLeft - 4) / 4.0;
    ReportLabel *listingType = addText(band, kValuesLeft, 20, placeWidth - 2);
    ReportLabel *propertyType = addText(band, kValuesLeft + placeWidth, 20, placeWidth - 2);
    ReportLabel *town = addText(band, kValuesLeft + placeWidth * 2, 20, placeWidth - 2);
    ReportLabel *address = addText(band, kValuesLeft + placeWidth * 3, 20, placeWidth);
    ReportLabel *place = addText(band, kValuesLeft, 38, width - kValuesLeft - 4);
    place->setGrows(true);
    place->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    band.setPrintWhen([this, wanted] { return wanted && current().hasListing(); });
    band.setBeforePrint([=, this](ReportBand &) {
        const AppointmentRow &row = current();
        owner->setText(row.listingClient);
        phones[0]->setText(row.listingClientPhone1);
        phones[1]->setText(row.listingClientPhone2);
        phones[2]->setText(row.listingClientPhone3);
        email->setText(row.listingClientEmail);
        listingType->setText(row.listingType);
        propertyType->setText(row.propertyType);
        town->setText(row.listingTown);
        address->setText(row.address);
        place->setText(row.meetingPlace);
    });
}

void AppointmentPrintReport::addRequestInfo(bool wanted)
{
    const double width = m_report.printableWidth();
    ReportBand &band = m_report.addRecordBand(20);
    band.setBorder(true);
    addText(band, 3, 2, 82, true)->setText(QStringLiteral("Info Richiesta:"));
    const double contactWidth = (width - kValuesLeft - 4) / 6.0;
    ReportLabel *client = addText(band, kValuesLeft, 2, contactWidth * 2 - 2);
    ReportLabel *phones[3];
    for (int i = 0; i < 3; ++i)
        phones[i] = addText(band, kValuesLeft + contactWidth * (2 + i), 2, contactWidth - 2);
    ReportLabel *email = addText(band, kValuesLeft + contactWidth * 5, 2, contactWidth);
    band.setPrintWhen([this, wanted] { return wanted && current().hasRequest(); });
    band.setBeforePrint([=, this](ReportBand &) {
        const AppointmentRow &row = current();
        client->setText(row.requestClient);
        phones[0]->setText(row.requestClientPhone1);
        phones[1]->setText(row.requestClientPhone2);
        phones[2]->setText(row.requestClientPhone3);
        email->setText(row.requestClientEmail);
    });
}

} // namespace desk::agenda
