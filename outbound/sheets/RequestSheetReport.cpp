/*
 * Builds the request sheet as a band report. The constructor adds the letterhead's header and
 * footer, then the record bands in the order they print for each request: the client box, the
 * ranges box, three list boxes that print only when filled, and a spacer. Each band's labels are
 * created once with empty text, and a before-print callback refills them from current(), which
 * reads m_requests at m_current. setRecords gives the report the request count and a callback that
 * moves m_current, and the bands rely on it having run before they print.
 */
#include "outbound/sheets/RequestSheetReport.h"

#include "desk/common/AgencyLetterhead.h"
#include "outbound/sheets/SheetTexts.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportLine.h"
#include "platform/report/ReportUnits.h"

#include <array>

namespace outbound::sheets {

namespace {

using platform::report::ReportBand;
using platform::report::reportFont;
using platform::report::ReportLabel;
using platform::report::ReportLine;

// Height of one label row: the ranges band puts its header and five rows at steps of it, and its
// grey separators are six rows tall so they span all of them.
constexpr double kLine = 16.0;

// Every label is one kLine tall and 8-point, left and top aligned; callers that show amounts
// re-align to the right afterwards.
ReportLabel *addLabel(ReportBand &band, double x, double y, double width, const QString &text = {},
                      bool bold = false)
{
    auto *label = band.add<ReportLabel>(QRectF(x, y, width, kLine), text, reportFont(8, bold));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A value is never cut on paper: a long one (an e-mail address) prints smaller.
    label->setShrinkToFit(true);
    return label;
}

// Starts one row high and grows with its text, for notes and lists of any length.
ReportLabel *addWrapping(ReportBand &band, double x, double y, double width)
{
    ReportLabel *label = addLabel(band, x, y, width);
    label->setGrows(true);
    return label;
}

} // namespace

RequestSheetReport::RequestSheetReport(QList<SheetRecord> requests,
                                       const desk::common::AgencyLetterhead &letterhead)
    : m_requests(std::move(requests)), m_report(QStringLiteral("Scheda Richiesta"))
{
    letterhead.addStandardHeader(m_report, true);
    letterhead.addStandardFooter(m_report, desk::common::AgencyLetterhead::Footer::Full);
    // The order of these calls is the print order within each request, so moving one moves its box
    // on the sheet.
    addClient();
    addRanges();
    addList(QStringLiteral("Comuni:"), &SheetRecord::towns);
    addList(QStringLiteral("Tipologie Annuncio:"), &SheetRecord::listingTypes);
    addList(QStringLiteral("Tipologie Immobili:"), &SheetRecord::propertyTypes);
    m_report.addRecordBand(10); // spacer between requests
    // The lambda only moves m_current; every band then reads its request through current(), which
    // uses at(), so records 0 to 2 of three requests each map to one entry of m_requests.
    m_report.setRecords(int(m_requests.size()), [this](int record) { m_current = record; });
}

void RequestSheetReport::addClient()
{
    const double width = m_report.printableWidth();
    ReportBand &band = m_report.addRecordBand(40);
    band.setBorder(true);
    addLabel(band, 4, 4, 50, QStringLiteral("Cliente:"), true);
    ReportLabel *name = addLabel(band, 56, 4, 220, {}, true);
    // Three phone columns 92 wide at steps of 94 (280, 374, 468), leaving 2 points between them.
    std::array<ReportLabel *, 3> phones{addLabel(band, 280, 4, 92), addLabel(band, 374, 4, 92),
                                        addLabel(band, 468, 4, 92)};
    // The e-mail takes what is left of the printable width: it starts at 562 and ends 4 points
    // before the right edge, matching the 4-point inset on the left.
    ReportLabel *email = addLabel(band, 562, 4, width - 566);
    // The notes start under the first row (y 22) across the whole band and grow when they run
    // longer.
    ReportLabel *notes = addWrapping(band, 4, 22, width - 8);
    // Texts are set on every print, so a request with an empty field prints it empty instead of
    // keeping the previous request's value; the label pointers are captured by copy.
    band.setBeforePrint([=, this](ReportBand &) {
        const SheetRecord &r = current();
        name->setText(r.text(QStringLiteral("DESCR")));
        phones[0]->setText(r.text(QStringLiteral("TELEFONO1")));
        phones[1]->setText(r.text(QStringLiteral("TELEFONO2")));
        phones[2]->setText(r.text(QStringLiteral("TELEFONO3")));
        email->setText(r.text(QStringLiteral("EMAIL")));
        notes->setText(r.text(QStringLiteral("CLIENTE_NOTE")));
    });
}

void RequestSheetReport::addRanges()
{
    const double width = m_report.printableWidth();
    // 104 is kTop 4, plus six rows of 16 (the DA/A header and five ranges), plus 4 below.
    ReportBand &band = m_report.addRecordBand(104);
    band.setBorder(true);
    constexpr double kFrom = 80.0;
    constexpr double kTo = 160.0;
    constexpr double kColumn = 76.0;
    constexpr double kTop = 4.0;
    const QColor grey(150, 150, 150);
    // Grey verticals at 77, 157 and 237 frame the DA and A value columns.
    for (const double x : {kFrom - 3, kTo - 3, kTo + kColumn + 1})
        band.add<ReportLine>(QRectF(x, kTop, 0, 6 * kLine), grey);
    ReportLabel *from = addLabel(band, kFrom, kTop, kColumn - 4, QStringLiteral("DA"), true);
    from->setAlignment(Qt::AlignRight | Qt::AlignTop);
    ReportLabel *to = addLabel(band, kTo, kTop, kColumn - 4, QStringLiteral("A"), true);
    to->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const struct {
        const char *caption;
        const char *column;
    } rows[] = {{"Prezzo:", "PREZZO"},
                {"MQ:", "MQ"},
                {"Nr. Locali:", "NR_LOCALI"},
                {"Nr. Servizi:", "NR_SERVIZI"},
                {"Nr. Camere:", "NR_CAMERE"}};
    // Pairs each value label with its column; for "PREZZO" that is PREZZO_MIN in the DA column and
    // PREZZO_MAX in the A column.
    std::vector<std::pair<ReportLabel *, QString>> values;
    for (int i = 0; i < 5; ++i) {
        // Row 0 (Prezzo) sits at 20, just under the header at 4, and row 4 (Nr. Camere) at 84.
        const double y = kTop + (i + 1) * kLine;
        addLabel(band, 4, y, kFrom - 8, QString::fromLatin1(rows[i].caption), true);
        const QString column = QString::fromLatin1(rows[i].column);
        for (const auto &[x, suffix] : {std::pair{kFrom, "_MIN"}, std::pair{kTo, "_MAX"}}) {
            ReportLabel *value = addLabel(band, x, y, kColumn - 4);
            value->setAlignment(Qt::AlignRight | Qt::AlignTop);
            values.emplace_back(value, column + QLatin1String(suffix));
        }
    }
    // The search conditions fill 250 to 412, 162 wide; the notes run from 420 to 4 points before
    // the right edge, with the source four rows further down in the same column.
    constexpr double kFeatures = 250.0;
    constexpr double kNotes = 420.0;
    addLabel(band, kFeatures, kTop, kNotes - kFeatures - 8,
             QStringLiteral("Condizioni di Ricerca:"), true);
    ReportLabel *features = addWrapping(band, kFeatures, kTop + kLine, kNotes - kFeatures - 8);
    addLabel(band, kNotes, kTop, 60, QStringLiteral("Note:"), true);
    ReportLabel *notes = addWrapping(band, kNotes, kTop + kLine, width - kNotes - 4);
    addLabel(band, kNotes, kTop + 4 * kLine, 40, QStringLiteral("Fonte:"), true);
    ReportLabel *source = addWrapping(band, kNotes + 42, kTop + 4 * kLine, width - kNotes - 46);
    // Every min and max is formatted by SheetTexts::amountOrBlank from its column name; the
    // features text comes from SheetTexts::features.
    band.setBeforePrint([=, this](ReportBand &) {
        const SheetRecord &r = current();
        for (const auto &[label, column] : values)
            label->setText(SheetTexts::amountOrBlank(r, column));
        features->setText(SheetTexts::features(r));
        notes->setText(r.text(QStringLiteral("NOTE")));
        source->setText(r.text(QStringLiteral("FONTE")));
    });
}

// A pointer to a QStringList member lets one method build the towns, listing types and property
// types boxes; the names print joined by ", ", so {"Roma", "Tivoli"} prints "Roma, Tivoli".
void RequestSheetReport::addList(const QString &caption, QStringList SheetRecord::*list)
{
    const double width = m_report.printableWidth();
    ReportBand &band = m_report.addRecordBand(22);
    band.setBorder(true);
    addLabel(band, 4, 3, 124, caption, true);
    ReportLabel *text = addWrapping(band, 136, 3, width - 140);
    // The band is skipped for a request whose list is empty; like the texts, this test reads
    // current(), so it needs m_current already set for the record.
    band.setPrintWhen([this, list] { return !(current().*list).isEmpty(); });
    band.setBeforePrint([this, list, text](ReportBand &) {
        text->setText((current().*list).join(QStringLiteral(", ")));
    });
}

} // namespace outbound::sheets
