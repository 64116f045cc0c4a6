#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;

namespace desk::shell {

// The child windows of the main window: each form sits in a frame (an MDI sub-window) of the
// client area. Opening, bringing forward, the size limit, "Chiudi Tutto" and the window list
// live here; the main window only forwards its services to this class.
class ChildWindows : public QObject {
    Q_OBJECT

public:
    // mainClientSize gives the main window's client size when a resize is checked;
    // toolbarHeight is the height of the toolbar above the client area.
    ChildWindows(QMdiArea &area, std::function<QSize()> mainClientSize, int toolbarHeight,
                 QObject *parent = nullptr);

    // The size limit of a child window's frame: width ≤ W and height ≤ H − T − 25, with W × H
    // the main window's client size and T the toolbar height.
    static bool fits(const QSize &mainClientSize, int toolbarHeight, const QSize &newSize);
    bool fits(const QSize &newSize) const;

    // A new form gets a frame of the size the form gave itself (its design size, within what
    // fits()), then its stored placement (ChildForm), and is shown in front. When the form is
    // freed, its frame goes too. The frame's resizing is limited by fits(): a refused size keeps
    // the previous one, and 100 ms later the frame's top and left are brought back to 0 if they
    // are negative. A maximised frame fills the client area and follows it as it changes.
    void adopt(QWidget *form);
    // Restores the form's frame from minimised or maximised, shows it and brings it forward;
    // false when the form is closing (it has been closed and waits to be freed).
    bool raise(QWidget *form);

    // The open forms in the order they were opened.
    QList<QWidget *> forms() const;

    // Closes every child window except the minimised agenda, one after the other, letting
    // pending events run between them. The agenda minimises itself when closed and so stays.
    // A window that refuses to close ends the run: the result is false, and *refused gets its
    // caption. True when no window is left to close.
    bool closeAll(QString *refused = nullptr);

    // Refills the window list at the end of `menu`, below `separator`: one item per child
    // window, the active one checked; choosing one brings it forward.
    void fillWindowList(QMenu &menu, QAction *separator);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isMinimisedAgenda(const QMdiSubWindow &frame);
    static bool isOpen(const QMdiSubWindow &frame);
    void moveBackIntoView();
    void keepInside(QMdiSubWindow &frame) const;

    QMdiArea &m_area;
    std::function<QSize()> m_mainClientSize;
    int m_toolbarHeight = 0;
    QTimer m_resizeTimer;
    QPointer<QWidget> m_resizedFrame;
    bool m_reverting = false;
};

} // namespace desk::shell
