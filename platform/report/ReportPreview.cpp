#include "platform/report/ReportPreview.h"

#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTranslator>

namespace platform::report {

namespace {

// Qt's own Italian texts for the preview, print and page set-up windows, for as long as the
// preview is open.
class ItalianQtTexts {
public:
    ItalianQtTexts()
    {
        if (m_translator.load(QStringLiteral("qtbase_it"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    ~ItalianQtTexts()
    {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
    }
    ItalianQtTexts(const ItalianQtTexts &) = delete;
    ItalianQtTexts &operator=(const ItalianQtTexts &) = delete;

private:
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace

void ReportPreview::exec(Report &report, QWidget *parent)
{
    const ItalianQtTexts texts;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageLayout());
    printer.setDocName(report.title());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(QStringLiteral("Anteprima di Stampa - %1").arg(report.title()));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter *target) { report.render(*target); });
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

} // namespace platform::report
