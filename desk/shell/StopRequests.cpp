#include "desk/shell/StopRequests.h"

#include "desk/common/ExceptionBoundary.h"
#include "platform/db/StopSignals.h"

#include <QApplication>
#include <QWidget>

namespace desk::shell {

namespace {

constexpr int kModalPollMs = 200;

} // namespace

StopRequests::StopRequests(QObject *parent) : QObject(parent)
{
    m_modalWait.setInterval(kModalPollMs);
    m_modalWait.setSingleShot(true);
    connect(&m_modalWait, &QTimer::timeout, this, common::guarded([this] { closeMainWindow(); }));
    connect(&platform::db::StopSignals::instance(), &platform::db::StopSignals::stopRequested, this,
            common::guarded([this] { onStopRequested(); }));
    // A request that came before this object (the start opens the database first) still counts.
    if (platform::db::StopSignals::received())
        m_requested = true;
}

void StopRequests::setMainWindow(QWidget *window)
{
    m_mainWindow = window;
}

void StopRequests::onStopRequested()
{
    m_requested = true;
    if (m_mainWindow) {
        closeMainWindow();
        return;
    }
    // The start: its questions are messages and the start-up password, which a closed box
    // refuses; nothing has been typed into the program yet.
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
}

void StopRequests::closeMainWindow()
{
    if (!m_mainWindow)
        return;
    if (QApplication::activeModalWidget()) {
        m_modalWait.start();
        return;
    }
    m_mainWindow->close();
}

} // namespace desk::shell
