/*
 * Opens a modal print preview for a report. A high-resolution printer takes the report's page
 * layout and title, and the dialog asks the report to render itself whenever it needs the pages
 * drawn.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/Report.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace platform::report {

void ReportPreview::exec(Report &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageLayout());
    printer.setDocName(report.title());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(QStringLiteral("Anteprima di Stampa - %1").arg(report.title()));
    // The report renders onto whichever printer the signal passes, each time the dialog asks for
    // pages.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter *target) { report.render(*target); });
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

} // namespace platform::report
