#pragma once

#include <QString>

namespace tests {

// What the next report preview showed, once printed to a PDF file from the preview itself
// (the way a user prints to a file) and closed.
struct CapturedPreview {
    bool shown = false;
    QString windowTitle;
    bool maximised = false;
};

// Arms the capture for the next modal report preview (see tests/desk/common/ModalDriver.h):
// the preview's printer is pointed at `pdfPath`, its pages are printed there and the window is
// closed. The result is filled when the preview has been handled.
void printNextPreviewToPdf(const QString &pdfPath, CapturedPreview *result);

} // namespace tests
