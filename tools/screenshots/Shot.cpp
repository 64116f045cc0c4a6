/*
 * Helpers for the screenshot programs: settle runs the event loop for a given time, and each save
 * variant first settles for 100 ms, then grabs a pixmap and passes it to the pixmap save, which
 * writes the file and reports the result on standard output.
 */
#include "tools/screenshots/Shot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <cstdio>

namespace tools::screenshots {

void settle(int ms)
{
    const QDeadlineTimer until(ms);
    do {
        // processEvents does not deliver DeferredDelete events, so they are sent here explicitly
        // and closed forms really get deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // As a do-while loop, even settle(0) runs one pass.
        QThread::msleep(10);
    } while (!until.hasExpired());
}

bool save(const QPixmap &picture, const QString &path)
{
    // A null pixmap is reported as not written, and no file is attempted.
    const bool ok = !picture.isNull() && picture.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

bool save(QWidget &widget, const QString &path)
{
    settle(100);
    return save(widget.grab(), path);
}

bool saveWithFrame(QWidget &form, const QString &path)
{
    settle(100);
    // A form without a parent is grabbed on its own.
    QWidget *frame = form.parentWidget() ? form.parentWidget() : &form;
    return save(frame->grab(), path);
}

bool saveFromScreen(const QWidget &window, const QString &path)
{
    settle(100);
    const QRect area = window.frameGeometry();
    return save(QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                             area.height()),
                path);
}

} // namespace tools::screenshots
