#pragma once

#include "desk/common/Progress.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace desk::common {

// The progress window of long loops over rows (object name "FormAttesa"; children
// "LabelMessaggio" and "ProgressBar"). Owned by the main window or the calling form, which
// passes it as the Progress of the loop and deletes it afterwards.
//
// While a run is on, the window is application-modal and refuses to close: the loop lets
// pending events run as it steps (step()), and neither the user nor a second click on the same
// command may re-enter the program meanwhile. No close box; hourglass cursor; client area
// 428 × 102, centred on the main window.
class TFormAttesa : public QWidget, public Progress {
    Q_OBJECT

public:
    explicit TFormAttesa(QWidget *parent = nullptr);

    // Sets the caption and the bar's maximum, shows the window and lets pending events run.
    void start(const QString &caption, int steps) override;
    // Counts one step (never past the maximum); at every hundredth of the run, at its last
    // step and whenever 50 ms have passed since the last pass, moves the bar to the steps
    // counted and lets pending events run:
    // a pass of the event loop, or a move of the bar, per row would cost a fast loop over
    // thousands of rows more than its rows.
    void step() override;
    // Ends the run and hides the window.
    void finish() noexcept override;

    bool isRunning() const { return m_running; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    bool m_running = false;
    int m_done = 0; // steps counted; the bar shows them at each pass
    int m_stepsPerPass = 1;
    QElapsedTimer m_sincePass;
};

} // namespace desk::common
