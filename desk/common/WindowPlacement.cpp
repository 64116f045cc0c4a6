/*
 * Keeps the registered main window in a guarded pointer and centres top-level windows on it. When
 * that window is absent or hidden, it centres them on the work area of its screen or of the
 * primary screen.
 */
#include "desk/common/WindowPlacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace desk::common {

namespace {

QPointer<QWidget> &registeredMainWindow()
{
    // A QPointer, so it reads nullptr once the registered widget is destroyed.
    static QPointer<QWidget> window;
    return window;
}

void centreOn(QWidget *window, const QRect &area)
{
    const QSize size = window->size();
    // Integer halves: a 410-pixel window on an area that starts at x 100 and is 1000 wide moves to
    // 100 + 295 = 395.
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

} // namespace

void setMainWindow(QWidget *window)
{
    registeredMainWindow() = window;
}

QWidget *mainWindow()
{
    return registeredMainWindow().data();
}

QScreen *mainScreen()
{
    if (QWidget *main = mainWindow(); main && main->screen())
        return main->screen();
    return QGuiApplication::primaryScreen();
}

void centreOnMainWindow(QWidget *window)
{
    QWidget *main = mainWindow();
    // A main window that is not visible is treated like no main window.
    if (main && main->isVisible())
        centreOn(window, main->frameGeometry());
    else
        centreOnScreen(window);
}

void centreOnScreen(QWidget *window)
{
    // With no screen at all, the window stays where it is.
    if (QScreen *screen = mainScreen())
        centreOn(window, screen->availableGeometry());
}

} // namespace desk::common
