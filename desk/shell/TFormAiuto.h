#pragma once

#include "desk/common/ChildForm.h"

class QPushButton;
class QWebEngineView;

namespace desk::shell {

class HelpBrowser;

// The help window "Aiuto in Linea" (object name "FormAiuto"): the maker's online help in an
// embedded browser above a bottom panel with "Apri in Browser" (the page now shown, in the
// desktop's browser) and "Chiudi". Every time the window is shown it goes back to the help's
// start page. A child work form (openChildForm<TFormAiuto>()) that opens at 800 × 560 and
// keeps the size and position its user gives it; closing frees it. The browser never takes the
// program down (HelpBrowser): what it cannot show, it says in Italian, and "Apri in Browser"
// still works.
class TFormAiuto : public common::ChildForm {
    Q_OBJECT

public:
    explicit TFormAiuto(QWidget *parent = nullptr);

    HelpBrowser *helpBrowser() const { return m_help; }
    // The embedded browser, or null when the browser engine cannot run here.
    QWebEngineView *browser() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openInBrowser();

    HelpBrowser *m_help = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace desk::shell
