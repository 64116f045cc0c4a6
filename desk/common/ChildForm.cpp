/*
 * Gives each child form its object name, freeing on close, a one-time first-showing hook, closing
 * with Escape and placement storage saved on an accepted close.
 */
#include "desk/common/ChildForm.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/WindowLook.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include <utility>

namespace desk::common {

ChildForm::ChildForm(const QString &formName, Placement placement, const QString &storagePath,
                     QWidget *parent)
    : QWidget(parent), m_storage(storagePath.isEmpty() ? formName : storagePath),
      m_placement(placement)
{
    setObjectName(formName);
    // Each accepted close then frees the form.
    setAttribute(Qt::WA_DeleteOnClose);
    applyWindowLook(this);
    setAutoFillBackground(true);
}

QWidget *ChildForm::frame()
{
    // Inside the main window the form's parent is its MDI sub-window, whose geometry is what the
    // user sees and moves.
    if (auto *subWindow = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return subWindow;
    return this;
}

void ChildForm::restoreFormStorage()
{
    if (m_placement != Placement::None)
        m_storage.restorePlacement(*frame());
    restoreProperties(m_storage);
}

void ChildForm::saveFormStorage()
{
    if (m_placement != Placement::None)
        m_storage.savePlacement(*frame(), m_placement == Placement::StateSizeAndPosition);
    saveProperties(m_storage);
}

void ChildForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // std::exchange returns the old flag, so only the very first show goes on; later shows, such
    // as a restore from minimised, return here.
    if (std::exchange(m_shown, true))
        return;
    runGuarded([this] { firstShowing(); });
}

void ChildForm::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape closes the form; with any modifier held the key goes to the base class.
    if (m_closesOnEscape && event->key() == Qt::Key_Escape && event->modifiers() == 0) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChildForm::closeEvent(QCloseEvent *event)
{
    bool mayClose = false;
    // If canClose throws, mayClose stays false, so the form stays open after the error box.
    runGuarded([&] { mayClose = canClose(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    runGuarded([&] { saveFormStorage(); });
    event->accept();
}

} // namespace desk::common
