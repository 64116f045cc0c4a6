#include "desk/shell/ChildWindows.h"

#include "desk/common/ChildForm.h"
#include "desk/common/ExceptionBoundary.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>

namespace desk::shell {

namespace {

// The agenda is never freed by a close: it minimises itself, and "Chiudi Tutto" leaves it.
const QString kAgendaFormName = QStringLiteral("FormAppuntamenti");

constexpr int kHeightReserve = 25;
constexpr int kMoveBackDelayMs = 100;

QMdiSubWindow *frameOf(QWidget *form)
{
    return form ? qobject_cast<QMdiSubWindow *>(form->parentWidget()) : nullptr;
}

} // namespace

ChildWindows::ChildWindows(QMdiArea &area, std::function<QSize()> mainClientSize, int toolbarHeight,
                           QObject *parent)
    : QObject(parent), m_area(area), m_mainClientSize(std::move(mainClientSize)),
      m_toolbarHeight(toolbarHeight)
{
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(kMoveBackDelayMs);
    connect(&m_resizeTimer, &QTimer::timeout, this,
            common::guarded([this] { moveBackIntoView(); }));
}

bool ChildWindows::fits(const QSize &mainClientSize, int toolbarHeight, const QSize &newSize)
{
    return newSize.width() <= mainClientSize.width() &&
           newSize.height() <= mainClientSize.height() - toolbarHeight - kHeightReserve;
}

bool ChildWindows::fits(const QSize &newSize) const
{
    return fits(m_mainClientSize(), m_toolbarHeight, newSize);
}

void ChildWindows::adopt(QWidget *form)
{
    // The size the form was given in its constructor; the frame would otherwise take the
    // form's size hint, which for most forms is far smaller.
    const QSize designSize = form->testAttribute(Qt::WA_Resized) ? form->size() : QSize();
    QMdiSubWindow *frame = m_area.addSubWindow(form);
    if (designSize.isValid()) {
        const QMargins border = frame->contentsMargins(); // title bar and frame
        const QSize client = m_mainClientSize();
        frame->resize(designSize.grownBy(border).boundedTo(
            QSize(client.width(), client.height() - m_toolbarHeight - kHeightReserve)));
    }
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->installEventFilter(this);
    // A form freed by its own close (Escape, its "Chiudi" button) leaves its frame behind;
    // the frame follows once the form is gone. Queued, so that a frame being destroyed itself
    // (which frees the form first) is never touched.
    connect(
        form, &QObject::destroyed, this,
        [frame = QPointer<QMdiSubWindow>(frame)] {
            if (frame)
                frame->close();
        },
        Qt::QueuedConnection);

    auto *childForm = qobject_cast<common::ChildForm *>(form);
    if (childForm)
        childForm->restoreFormStorage();
    frame->show();
    // The area's placement of a new frame looks for free room and may put it half outside,
    // over the bottom-right corner; a stored position may lie outside a smaller main window.
    // Either way the frame is moved (never resized) to lie inside, as far as its size allows.
    keepInside(*frame);
    // A child window never opens minimised: the user has just asked for it.
    if (childForm && childForm->placement() == common::ChildForm::Placement::StateSizeAndPosition &&
        (childForm->formStorage().storedState() & Qt::WindowMaximized)) {
        frame->showMaximized();
    }
    m_area.setActiveSubWindow(frame);
}

void ChildWindows::keepInside(QMdiSubWindow &frame) const
{
    const QSize room = m_area.viewport()->size();
    QPoint position = frame.pos();
    position.setX(qMax(0, qMin(position.x(), room.width() - frame.width())));
    position.setY(qMax(0, qMin(position.y(), room.height() - frame.height())));
    if (position != frame.pos())
        frame.move(position);
}

bool ChildWindows::raise(QWidget *form)
{
    QMdiSubWindow *frame = frameOf(form);
    if (!frame || !isOpen(*frame))
        return false;
    if (frame->isMinimized() || frame->isMaximized())
        frame->showNormal();
    frame->show();
    frame->raise();
    m_area.setActiveSubWindow(frame);
    return true;
}

bool ChildWindows::isOpen(const QMdiSubWindow &frame)
{
    // A closed form hides at once and is freed later; a minimised frame hides its form too.
    const QWidget *form = frame.widget();
    return frame.isVisible() && form && (!form->isHidden() || frame.isMinimized());
}

bool ChildWindows::isMinimisedAgenda(const QMdiSubWindow &frame)
{
    return frame.isMinimized() && frame.widget() && frame.widget()->objectName() == kAgendaFormName;
}

QList<QWidget *> ChildWindows::forms() const
{
    QList<QWidget *> result;
    for (QMdiSubWindow *frame : m_area.subWindowList(QMdiArea::CreationOrder)) {
        if (isOpen(*frame))
            result.append(frame->widget());
    }
    return result;
}

bool ChildWindows::closeAll(QString *refused)
{
    for (;;) {
        QPointer<QMdiSubWindow> next;
        for (QMdiSubWindow *frame : m_area.subWindowList(QMdiArea::CreationOrder)) {
            if (isOpen(*frame) && !isMinimisedAgenda(*frame)) {
                next = frame;
                break;
            }
        }
        if (!next)
            return true;
        next->close();
        // Let the closed window be freed, so that it leaves the list before the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // Asking a refusing window again would never end: its user has chosen to keep it.
        if (next && isOpen(*next) && !isMinimisedAgenda(*next)) {
            if (refused)
                *refused = next->widget()->windowTitle();
            return false;
        }
    }
}

void ChildWindows::fillWindowList(QMenu &menu, QAction *separator)
{
    const QList<QAction *> actions = menu.actions();
    const qsizetype start = actions.indexOf(separator);
    for (qsizetype i = start + 1; i < actions.size(); ++i) {
        menu.removeAction(actions.at(i));
        actions.at(i)->deleteLater();
    }
    int number = 0;
    const QMdiSubWindow *active = m_area.activeSubWindow();
    for (QMdiSubWindow *frame : m_area.subWindowList(QMdiArea::CreationOrder)) {
        if (!isOpen(*frame))
            continue;
        ++number;
        QString title = frame->widget()->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item =
            menu.addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title) : title);
        item->setCheckable(true);
        item->setChecked(frame == active);
        connect(item, &QAction::triggered, this,
                common::guarded([this, frame = QPointer<QMdiSubWindow>(frame)] {
                    if (frame)
                        raise(frame->widget());
                }));
    }
    separator->setVisible(number > 0);
}

bool ChildWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Resize || m_reverting)
        return false;
    auto *frame = qobject_cast<QMdiSubWindow *>(watched);
    if (!frame || frame->isMinimized() || frame->isMaximized())
        return false;
    const auto *resize = static_cast<QResizeEvent *>(event);
    if (fits(resize->size()))
        return false;
    // A maximised frame follows the client area: when the area changes, the frame gets the
    // area's new size while its state reads "normal" for a moment, and a frame that exactly
    // fills the client area is maximised whatever the limit says.
    if (frame->pos() == QPoint(0, 0) && resize->size() == m_area.viewport()->size())
        return false;

    // Refused: back to the previous size, or to the largest allowed one when there was none.
    const QSize client = m_mainClientSize();
    QSize target = resize->oldSize();
    if (!target.isValid() || !fits(target)) {
        target = QSize(
            qMin(resize->size().width(), client.width()),
            qMin(resize->size().height(), client.height() - m_toolbarHeight - kHeightReserve));
    }
    m_reverting = true;
    frame->resize(target.expandedTo(frame->minimumSize()));
    m_reverting = false;
    m_resizedFrame = frame;
    m_resizeTimer.start();
    return true;
}

void ChildWindows::moveBackIntoView()
{
    QWidget *frame = m_resizedFrame.data();
    m_resizedFrame = nullptr;
    if (!frame)
        return;
    QPoint position = frame->pos();
    if (position.y() < 0)
        position.setY(0);
    if (position.x() < 0)
        position.setX(0);
    if (position != frame->pos())
        frame->move(position);
}

} // namespace desk::shell
