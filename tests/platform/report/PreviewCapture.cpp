#include "tests/platform/report/PreviewCapture.h"

#include "tests/desk/common/ModalDriver.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <gtest/gtest.h>

namespace tests {

// Arms a one-shot handler through onNextModal. If the next modal window is a print preview, the
// handler records its title and maximised state in *result, prints its pages to pdfPath and
// rejects it; any other window fails the test and is closed. result must stay valid until that
// window has been handled.
void printNextPreviewToPdf(const QString &pdfPath, CapturedPreview *result)
{
    onNextModal([pdfPath, result](QWidget *window) {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(window);
        if (!dialog) {
            ADD_FAILURE() << "the modal window is no print preview";
            window->close();
            return;
        }
        result->shown = true;
        result->windowTitle = dialog->windowTitle();
        result->maximised = dialog->windowState().testFlag(Qt::WindowMaximized);
        // The printer must be set to PDF output at pdfPath before print(), or the pages go
        // elsewhere.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdfPath);
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        EXPECT_NE(preview, nullptr);
        if (preview)
            preview->print();
        // reject() closes the dialog once its pages are in the file.
        dialog->reject();
    });
}

} // namespace tests
