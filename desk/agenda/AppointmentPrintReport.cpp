/*
 * Builds the appointment print: the letterhead's standard header and short footer, then three
 * record bands for each appointment. Every band reads the same current() row, and setRecords keeps
 * m_current on that row. The detail band has no print condition. The listing and request bands
 * print only when the caller asked for them and the row has that link. Both contact bands place
 * the name, three phones and e-mail through ContactColumns, so their columns line up.
 */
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

// Height of one text line, in report units.
constexpr double kLine = 16.0;
// Left edge of the values, right of the 98-unit day and caption labels.
constexpr double kValuesLeft = 102.0;

ReportLabel *addText(ReportBand &band, double x, double y, double width, bool bold = false)
{
    return band.add<ReportLabel>(QRectF(x, y, width, kLine), QString(), reportFont(8, bold));
}

// The name, the three phones and the e-mail of a contact line, right of the captions.
class ContactColumns {
public:
    // Splits the width right of the captions into 9.4 units, the sum of kWidths. E.g. a width of
    // 700 gives (700 - 102 - 4) / 9.4 = 63.19.
    explicit ContactColumns(double width) : m_unit((width - kValuesLeft - 4) / 9.4) {}
    // Each start is the sum of the widths before it, so the columns follow one another; e.g.
    // column 1 starts 2.2 units right of kValuesLeft.
    double left(int column) const { return kValuesLeft + m_unit * kStarts[column]; }
    // The 3-unit cut leaves a gap before the next column.
    double width(int column) const { return m_unit * kWidths[column] - 3; }

private:
    static constexpr double kStarts[] = {0, 2.2, 3.8, 5.4, 7.0};
    static constexpr double kWidths[] = {2.2, 1.6, 1.6, 1.6, 2.4};
    double m_unit;
};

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
    // The day sits at the left; the times and description sit right of kValuesLeft: start at 102,
    // end at 144, description from 190 to the right edge.
    ReportLabel *day = addText(band, 0, 5, 98, true);
    ReportLabel *start = addText(band, kValuesLeft, 5, 40, true);
    ReportLabel *end = addText(band, kValuesLeft + 42, 5, 40, true);
    ReportLabel *description = addText(band, kValuesLeft + 88, 5, width - kValuesLeft - 88);
    description->setGrows(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Copies the label pointers and captures this for current().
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
    addText(band, 3, 2, 98, true)->setText(QStringLiteral("Info Annuncio:"));
    const ContactColumns columns(width);
    ReportLabel *owner = addText(band, columns.left(0), 2, columns.width(0));
    ReportLabel *phones[3];
    for (int i = 0; i < 3; ++i)
        phones[i] = addText(band, columns.left(1 + i), 2, columns.width(1 + i));
    ReportLabel *email = addText(band, columns.left(4), 2, columns.width(4));
    // Splits the same value width into four equal cells for listing type, property type, town and
    // address. The first three lose 2 units as a gap; the last keeps the full width.
    const double placeWidth = (width - kValuesLeft - 4) / 4.0;
    ReportLabel *listingType = addText(band, kValuesLeft, 20, placeWidth - 2);
    ReportLabel *propertyType = addText(band, kValuesLeft + placeWidth, 20, placeWidth - 2);
    ReportLabel *town = addText(band, kValuesLeft + placeWidth * 2, 20, placeWidth - 2);
    ReportLabel *address = addText(band, kValuesLeft + placeWidth * 3, 20, placeWidth);
    // The meeting place takes the third line across the full value width and may grow.
    ReportLabel *place = addText(band, kValuesLeft, 38, width - kValuesLeft - 4);
    place->setGrows(true);
    place->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Decided for each record: wanted is fixed at construction, while hasListing() reads the row
    // being printed.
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
    // One 20-unit line: the caption and the contact columns only.
    ReportBand &band = m_report.addRecordBand(20);
    band.setBorder(true);
    addText(band, 3, 2, 98, true)->setText(QStringLiteral("Info Richiesta:"));
    const ContactColumns columns(width);
    ReportLabel *client = addText(band, columns.left(0), 2, columns.width(0));
    ReportLabel *phones[3];
    for (int i = 0; i < 3; ++i)
        phones[i] = addText(band, columns.left(1 + i), 2, columns.width(1 + i));
    ReportLabel *email = addText(band, columns.left(4), 2, columns.width(4));
    // Same rule as the listing band, with hasRequest() in place of hasListing().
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
