#pragma once

#include "platform/export/ExportFormat.h"

#include <QString>

class QAbstractItemView;

namespace desk::shell {

struct ExportPlan;

using ExportFormat = platform::gridexport::ExportFormat;

// Export of a grid to a file, the service behind every "Esporta in …" menu item: the grid's
// rows and its visible columns, in the order the user sees them (moved columns included), with
// the header captions, written as Excel, HTML, CSV or XML (see platform/export).
//
// All functions are GUI-thread only and keep process-wide state: the save dialog proposes the
// last file chosen (without its extension), and quick exports are listed for deletion at exit.
class GridExport {
public:
    // Asks for the target file with the save dialog and writes the export; cancelling writes
    // nothing. Afterwards the user may open the file or its folder. `word` names the list in
    // the progress caption and document title ("Annunci": "Esportazione Annunci", "Zelk -
    // Elenco Annunci").
    //
    // `quick`: no dialog; the export goes to a new private temporary file (created
    // exclusively, see createTempFile) that is opened at once with the desktop's program for
    // it, and deleted by deleteTempExportFiles(). Being a parameter, the mode never outlives
    // the call.
    //
    // Errors (a file that cannot be written, a private temporary folder that cannot be made)
    // are thrown as ExportError or SystemPathError for the caller's exception boundary; the
    // target then stays as it was and a quick export's temporary file is removed.
    static void exportGrid(QAbstractItemView *grid, ExportFormat format, const QString &word,
                           bool quick = false);

    // Deletes every file quick exports have written (the main window calls it when it closes).
    // A file that cannot be deleted, for instance one still open elsewhere, is skipped.
    static void deleteTempExportFiles();

    // The question after a save: "Apri il file", "Apri cartella contenente il file" or
    // "Continua" (closing the box continues).
    static void showSavedFileDialog(const QString &fileName);

private:
    static QString askTargetFile(QAbstractItemView *grid, const ExportPlan &plan);
};

} // namespace desk::shell
