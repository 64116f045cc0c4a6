#pragma once

#include "desk/updates/ExchangeLink.h"
#include "desk/updates/UpdateCheck.h"

#include <QObject>
#include <QPointer>

class QLabel;
class QStatusBar;
class QWidget;

namespace platform::db {
class Database;
}

namespace desk::updates {

// What the main window offers of the exchange server: RemoteTransaction over one
// ExchangeLink, the update check, and the connection log with the status bar's connection
// panel (which shows the log's status text) and the window a double click on the status bar
// opens. GUI thread only.
class ExchangeServices : public QObject {
    Q_OBJECT

public:
    struct Settings {
        QString programFolder; // Setup.ini, Zelk and Update
        QString dataFolder;    // the log of skipped script statements goes there
        QString ownVersion;    // the program's version text
        quint16 scrambleKey = 0;
        QByteArray publicKey; // of the downloads' signatures
    };

    // `mainWindow` gives the messages their title and is closed when the updater starts.
    ExchangeServices(QWidget &mainWindow, platform::db::Database &database, Settings settings);

    ExchangeLink &link() { return m_link; }

    platform::exchange::ExchangeReply remoteTransaction(const QString &command)
    {
        return m_link.remoteTransaction(command);
    }

    // Runs the update check. When it has started the updater, closes the main window once
    // the check is over (an editor with unsaved changes may still keep it open; the updater
    // then waits) and returns false.
    bool checkForUpdates(UpdateCheck::Mode mode);

    // `panel` shows the connection log's status; a double click anywhere on `bar` opens the
    // connection-log window.
    void attachStatusBar(QStatusBar &bar, QLabel &panel);
    // Opens the connection-log window (TFormLogConnessione) with every line of the log.
    void openConnectionLog();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_mainWindow;
    platform::db::Database &m_database;
    Settings m_settings;
    ExchangeLink m_link;
    QPointer<QStatusBar> m_statusBar;
};

} // namespace desk::updates
