#pragma once

#include "platform/export/RowProgress.h"

#include <QByteArray>
#include <QString>

namespace platform::gridexport {

class GridSnapshot;

// A grid as an HTML page in UTF-8 (declared in the page), one table with a header row of the
// captions. Every text is escaped (& < > " '), so a cell holding markup shows as that text; a
// line break inside a cell becomes <br>. The page keeps the header and footer lines that
// printed lists have always had, with the document title in <title>.
class HtmlExporter {
public:
    static QByteArray render(const GridSnapshot &snapshot, const QString &title,
                             const RowProgress &rowDone = {});
    // The text with the five HTML special characters as entities.
    static QString escape(const QString &text);
};

} // namespace platform::gridexport
