#pragma once

#include "platform/export/RowProgress.h"

#include <QByteArray>
#include <QString>

namespace platform::gridexport {

class GridSnapshot;

// A grid as an Excel workbook (.xlsx) of one sheet: a bold header row of the captions, then
// one row per grid row, columns at their default width. Typed values stay typed: numbers as
// numbers, dates as dates (dd/mm/yyyy, with hh:mm for date-times), times as times (hh:mm),
// booleans as booleans; everything else is the cell's display text. A number that a double
// cannot hold exactly (a 64-bit key) and a date Excel cannot hold (before 1900) are written
// as their text; a text longer than Excel's cell limit of 32,767 characters is cut there.
// The sheet takes the title (without the characters sheet names refuse, at most 31 long).
class ExcelExporter {
public:
    static constexpr int MaxCellText = 32767;

    // The bytes of the workbook. The library writes by file name only, so the workbook passes
    // through a scratch file in `scratchFolder` (random name, created exclusively, removed
    // afterwards): the target's own folder, so that nothing goes through a shared one.
    // Throws ExportError when the workbook cannot be made, for instance when the grid has
    // more rows or columns than a sheet holds.
    static QByteArray render(const GridSnapshot &snapshot, const QString &title,
                             const QString &scratchFolder, const RowProgress &rowDone = {});
    static QString sheetName(const QString &title);
};

} // namespace platform::gridexport
