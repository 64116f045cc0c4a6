/*
 * Builds the update check from the main window's title and the program settings, and closes the
 * main window when the check reports that the updater has started. It also hooks the connection
 * log to the status bar's panel and to a double click that opens the log window.
 */
#include "desk/updates/ExchangeServices.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/SystemPaths.h"
#include "desk/updates/TFormLogConnessione.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QWidget>

namespace desk::updates {

// m_settings is declared before m_link, so it is already filled when m_link reads its program
// folder and key from it.
ExchangeServices::ExchangeServices(QWidget &mainWindow, platform::db::Database &database,
                                   Settings settings)
    : QObject(&mainWindow), m_mainWindow(mainWindow), m_database(database),
      m_settings(std::move(settings)), m_link(m_settings.programFolder, m_settings.scrambleKey)
{
}

bool ExchangeServices::checkForUpdates(UpdateCheck::Mode mode)
{
    UpdateCheck check(
        m_link, m_database,
        {m_mainWindow.windowTitle(), m_settings.ownVersion, m_settings.programFolder,
         common::privateTempFolder() + QStringLiteral("aggiornamenti"),
         QDir(m_settings.dataFolder).filePath(QStringLiteral("AggiornamentiDatabase.log")),
         m_settings.publicKey});
    if (check.run(mode) == UpdateCheck::Outcome::Done)
        return true;
    // After the check and its wait window are gone; the main window's own close asks the
    // editors about unsaved changes.
    QMetaObject::invokeMethod(&m_mainWindow, &QWidget::close, Qt::QueuedConnection);
    return false;
}

void ExchangeServices::attachStatusBar(QStatusBar &bar, QLabel &panel)
{
    m_statusBar = &bar;
    bar.installEventFilter(this);
    panel.setText(m_link.log().status());
    // The panel shows the current status at once and then follows every change.
    connect(&m_link.log(), &ConnectionLog::statusChanged, &panel, &QLabel::setText);
}

void ExchangeServices::openConnectionLog()
{
    common::openChildForm<TFormLogConnessione>()->showLog(m_link.log());
}

bool ExchangeServices::eventFilter(QObject *watched, QEvent *event)
{
    // The panels are labels: a double click on them reaches the status bar.
    if (watched == m_statusBar && event->type() == QEvent::MouseButtonDblClick) {
        common::runGuarded([this] { openConnectionLog(); });
        // Returning true ends the double click here.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace desk::updates
