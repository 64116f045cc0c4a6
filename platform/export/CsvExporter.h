#pragma once

#include "platform/export/RowProgress.h"

#include <QByteArray>
#include <QString>

namespace platform::gridexport {

class GridSnapshot;

// A grid as CSV in UTF-8 with a byte-order mark (which tells spreadsheets the encoding): a
// header line of the captions, then one line per row, lines ended by CR LF. The separator is
// ";", the one spreadsheets under an Italian locale expect, where "," is the decimal comma.
// A field holding the separator, a double quote, a line break or leading or trailing blanks
// is enclosed in double quotes, its quotes doubled. A text that a spreadsheet would run as a
// formula (it starts with "=", "+", "-", "@", a TAB or a CR: a name or a description that came
// from the portal may) gets a leading "'", which makes it plain text there; a cell whose value
// is a number is written as it is shown.
class CsvExporter {
public:
    static constexpr QChar Separator = QLatin1Char(';');

    static QByteArray render(const GridSnapshot &snapshot, const RowProgress &rowDone = {});
    static QString field(const QString &text);
    // The text with a leading "'" when it would start a formula.
    static QString inertText(const QString &text);
};

} // namespace platform::gridexport
