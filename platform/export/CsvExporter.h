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
// is enclosed in double quotes, its quotes doubled.
class CsvExporter {
public:
    static constexpr QChar Separator = QLatin1Char(';');

    static QByteArray render(const GridSnapshot &snapshot, const RowProgress &rowDone = {});
    static QString field(const QString &text);
};

} // namespace platform::gridexport
