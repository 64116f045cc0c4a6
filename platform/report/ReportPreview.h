#pragma once

class QWidget;

namespace platform::report {

class Report;

// The report's preview window: modal and maximised, with the pages laid out; the user prints
// from there (the print dialog chooses the printer, or a PDF file). Its texts are Italian
// when Qt's Italian translation is installed. Returns when the window is closed.
class ReportPreview {
public:
    static void exec(Report &report, QWidget *parent = nullptr);
};

} // namespace platform::report
