#pragma once

#include "platform/export/ExportFormat.h"
#include "platform/export/RowProgress.h"

#include <QString>

namespace platform::gridexport {

class GridSnapshot;

// Writes a grid snapshot to a file in one of the export formats (see the exporter of each
// format for its layout). The target is replaced in one step once the whole export is
// written, so a failed export leaves an existing file as it was and never a partial one.
// `title` is the document title (HTML <title>, the Excel sheet and document title, the XML
// root's "titolo"); CSV has none.
//
// Throws ExportError with an Italian message when the file cannot be written. GUI-free; any
// thread, one export per snapshot at a time.
class GridExporter {
public:
    static void write(ExportFormat format, const GridSnapshot &snapshot, const QString &title,
                      const QString &path, const RowProgress &rowDone = {});
};

} // namespace platform::gridexport
