/*
 * Renders the whole snapshot into bytes with the exporter that the format picks, and only then
 * hands them to AtomicFile in a single write. The target is not touched until rendering is
 * complete, so an ExportError or a throwing progress callback during rendering never reaches the
 * file.
 */
#include "platform/export/GridExporter.h"

#include "platform/export/AtomicFile.h"
#include "platform/export/CsvExporter.h"
#include "platform/export/ExcelExporter.h"
#include "platform/export/HtmlExporter.h"
#include "platform/export/XmlExporter.h"

#include <QFileInfo>

namespace platform::gridexport {

void GridExporter::write(ExportFormat format, const GridSnapshot &snapshot, const QString &title,
                         const QString &path, const RowProgress &rowDone)
{
    QByteArray bytes;
    switch (format) {
    case ExportFormat::Excel:
        // Only Excel needs a scratch file, so only it gets a folder: the absolute folder of the
        // target path, which keeps the scratch file beside the target.
        bytes = ExcelExporter::render(snapshot, title, QFileInfo(path).absolutePath(), rowDone);
        break;
    case ExportFormat::Html:
        bytes = HtmlExporter::render(snapshot, title, rowDone);
        break;
    case ExportFormat::Csv:
        bytes = CsvExporter::render(snapshot, rowDone);
        break;
    case ExportFormat::Xml:
        bytes = XmlExporter::render(snapshot, title, rowDone);
        break;
    }
    AtomicFile::write(path, bytes);
}

} // namespace platform::gridexport
