#pragma once

#include "desk/common/ChildForm.h"

class QPushButton;
class QWebEngineView;

namespace desk::shell {

// The help window "Aiuto in Linea" (object name "FormAiuto"): the maker's online help in an
// embedded browser above a bottom panel with "Apri in Browser" (the page now shown, in the
// desktop's browser) and "Chiudi". Every time the window is shown it goes back to the help's
// start page. A child work form (openChildForm<TFormAiuto>()) that keeps its size and
// position; closing frees it.
class TFormAiuto : public common::ChildForm {
    Q_OBJECT

public:
    explicit TFormAiuto(QWidget *parent = nullptr);

    QWebEngineView *browser() const { return m_browser; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openInBrowser();

    QWebEngineView *m_browser = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace desk::shell
