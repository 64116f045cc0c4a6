/*
 * Lays out rows of bordered value boxes, each with a small caption beneath, and free texts on a
 * report band, recording a binding for every value label. The layout is built once; fill then sets
 * every bound label from one record, hiding a label and its caption when the cell's visibility
 * test fails.
 */
#include "outbound/sheets/SheetLayout.h"

#include "outbound/sheets/SheetRecord.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportUnits.h"

namespace outbound::sheets {

namespace {

using platform::report::reportFont;
using platform::report::ReportLabel;

// Space between cells in a row, height of a value box, and height of the caption under it.
constexpr double kGap = 4.0;
constexpr double kValueHeight = 17.0;
constexpr double kCaptionHeight = 10.0;

} // namespace

double SheetLayout::addRow(platform::report::ReportBand &band, double y, double width,
                           const std::vector<SheetCell> &cells)
{
    double weights = 0.0;
    for (const SheetCell &cell : cells)
        weights += cell.weight;
    // Widths are split by weight after the gaps are removed: width 500 with weights 1, 1 and 2
    // leaves 492, giving 123, 123 and 246 at x 0, 127 and 254.
    const double room = width - kGap * double(cells.size() - 1);
    double x = 0.0;
    for (const SheetCell &cell : cells) {
        const double w = room * cell.weight / weights;
        // A cell with no value still takes its width and gap.
        if (!cell.value) { // a place left empty
            x += w + kGap;
            continue;
        }
        auto *value = band.add<ReportLabel>(QRectF(x, y, w, kValueHeight), QString(),
                                            reportFont(8, cell.bold));
        value->setBorder(true);
        value->setAlignment(cell.alignment);
        value->setShrinkToFit(true);
        ReportLabel *caption = nullptr;
        if (!cell.caption.isEmpty()) {
            caption = band.add<ReportLabel>(QRectF(x, y + kValueHeight, w, kCaptionHeight),
                                            cell.caption, reportFont(6));
            caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        bind(value, cell.value, cell.visible, caption);
        x += w + kGap;
    }
    return y + kRowHeight;
}

double SheetLayout::addText(platform::report::ReportBand &band, double y, double width,
                            const QString &caption, SheetValue value, double points, bool bold)
{
    QFont captionFont = reportFont(6);
    captionFont.setUnderline(true);
    band.add<ReportLabel>(QRectF(0, y, width, kCaptionHeight), caption, captionFont);
    auto *text = band.add<ReportLabel>(QRectF(0, y + kCaptionHeight, width, 14), QString(),
                                       reportFont(points, bold));
    text->setGrows(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bind(text, std::move(value));
    // The next row starts 26 below y (caption 10, text 14, plus 2), whatever the text later grows
    // to.
    return y + kCaptionHeight + 16;
}

void SheetLayout::bind(ReportLabel *label, SheetValue value, SheetTest visible,
                       ReportLabel *caption)
{
    m_bindings.push_back({label, caption, std::move(value), std::move(visible)});
}

void SheetLayout::fill(const SheetRecord &record) const
{
    for (const Binding &b : m_bindings) {
        // A binding without a test is always shown; a hidden one also gets empty text.
        const bool shown = !b.visible || b.visible(record);
        b.label->setVisible(shown);
        if (b.caption)
            b.caption->setVisible(shown);
        b.label->setText(shown && b.value ? b.value(record) : QString());
    }
}

SheetValue SheetLayout::column(const char *name)
{
    const QString column = QLatin1String(name);
    // The name is copied into a QString captured by value, so the char pointer need not outlive
    // this call.
    return [column](const SheetRecord &record) { return record.text(column); };
}

} // namespace outbound::sheets
