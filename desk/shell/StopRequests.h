#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace desk::shell {

// The end of the program on SIGTERM, SIGINT or SIGHUP (platform::db::StopSignals, which
// main() installs first): the main window is closed as "Uscita" closes it, so every editor
// is asked about its unsaved changes and may keep the program running. While a modal dialog
// waits for the user (the editor's own question, an options window), the close waits for it
// to end rather than take its answer away. Before the main window exists, the start's
// question on screen is closed and the start ends (requested()). A second signal ends the
// process at once.
class StopRequests : public QObject {
    Q_OBJECT

public:
    explicit StopRequests(QObject *parent = nullptr);

    // The window to close on a request; until then a request ends the start.
    void setMainWindow(QWidget *window);
    bool requested() const { return m_requested; }

private:
    void onStopRequested();
    void closeMainWindow();

    QPointer<QWidget> m_mainWindow;
    QTimer m_modalWait;
    bool m_requested = false;
};

} // namespace desk::shell
