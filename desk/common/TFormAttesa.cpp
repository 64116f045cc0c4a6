/*
 * Drives the progress window through start, step and finish. start arms the bar and the counters
 * and shows the window. Each step counts one row and only now and then repaints and runs pending
 * events. finish ends the run, which lets the window close again.
 */
#include "desk/common/TFormAttesa.h"

#include "desk/common/WindowLook.h"
#include "desk/common/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace desk::common {

TFormAttesa::TFormAttesa(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FormAttesa"));
    applyWindowLook(this);
    setCursor(Qt::WaitCursor);
    setFixedSize(428, 102);

    m_label = new QLabel(QStringLiteral("Elaborazione in corso. Attendere, per favore..."), this);
    m_label->setObjectName(QStringLiteral("LabelMessaggio"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(8, 20, 412, 20);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 0);
    m_bar->setGeometry(24, 56, 380, 18);
}

void TFormAttesa::start(const QString &caption, int steps)
{
    setWindowTitle(caption);
    // A negative count becomes 0, and a 0–0 range shows a busy bar with no position.
    m_bar->setRange(0, steps < 0 ? 0 : steps);
    m_bar->setValue(0);
    m_done = 0;
    // For example, 2500 steps give a pass every 25 steps, while 100 or fewer give a pass at every
    // step.
    m_stepsPerPass = steps > 100 ? steps / 100 : 1;
    m_running = true;
    if (!isVisible()) {
        setWindowModality(Qt::ApplicationModal);
        centreOnMainWindow(this);
        show();
    }
    raise();
    // Pending events run here so the window paints before the loop begins; the timer starts
    // afterwards, so this pass is not counted in the first 50 ms.
    QCoreApplication::processEvents();
    m_sincePass.start();
}

void TFormAttesa::step()
{
    if (m_done < m_bar->maximum())
        ++m_done;
    if (m_done % m_stepsPerPass == 0 || m_done == m_bar->maximum() || m_sincePass.elapsed() >= 50) {
        // The bar is moved at a pass only: each move of a visible bar costs more than a fast
        // loop's row.
        m_bar->setValue(m_done);
        QCoreApplication::processEvents();
        m_sincePass.start();
    }
}

void TFormAttesa::finish() noexcept
{
    m_running = false;
    hide();
}

void TFormAttesa::closeEvent(QCloseEvent *event)
{
    // Until finish clears m_running, neither the user nor the window system can close the window.
    if (m_running)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

} // namespace desk::common
