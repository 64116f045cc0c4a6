#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace platform::report {
class ReportBand;
class ReportLabel;
} // namespace platform::report

namespace outbound::sheets {

struct SheetRecord;

using SheetValue = std::function<QString(const SheetRecord &record)>;
using SheetTest = std::function<bool(const SheetRecord &record)>;

// One value box of a sheet's row: a bordered value with its small caption just below.
struct SheetCell {
    QString caption;     // empty: no caption
    SheetValue value;    // none: an empty place of the row
    double weight = 1.0; // share of the row's width
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    SheetTest visible; // value and caption print only when it holds (always when empty)
};

// Lays out the rows of value boxes of a sheet's bands and fills them from the record being
// printed (before-print).
class SheetLayout {
public:
    // Height of a row of boxes: the value box and the caption below it, with the gap to the
    // next row.
    static constexpr double kRowHeight = 30.0;

    // A row of boxes across `width` at `y`; returns the y of the next row.
    double addRow(platform::report::ReportBand &band, double y, double width,
                  const std::vector<SheetCell> &cells);
    // The underlined small caption above a full-width text that wraps and grows; returns the
    // y below it.
    double addText(platform::report::ReportBand &band, double y, double width,
                   const QString &caption, SheetValue value, double points = 8, bool bold = false);
    // A label filled from the record.
    void bind(platform::report::ReportLabel *label, SheetValue value, SheetTest visible = {},
              platform::report::ReportLabel *caption = nullptr);

    void fill(const SheetRecord &record) const;

    // A value of a text column as stored.
    static SheetValue column(const char *name);

private:
    struct Binding {
        platform::report::ReportLabel *label = nullptr;
        platform::report::ReportLabel *caption = nullptr;
        SheetValue value;
        SheetTest visible;
    };
    std::vector<Binding> m_bindings;
};

} // namespace outbound::sheets
