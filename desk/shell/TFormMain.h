#pragma once

#include "desk/common/FormStorage.h"
#include "desk/common/MainWindowServices.h"
#include "desk/shell/ShellCommands.h"
#include "desk/shell/StartSequence.h"

#include <QLockFile>
#include <QMainWindow>

#include <memory>

class QLabel;

namespace desk::agenda {
class AgendaSchedule;
}

namespace desk::data {
class TDataModuleQueryComposte;
}

namespace desk::updates {
class ExchangeServices;
}

namespace desk::shell {

class ChildWindows;
class ClientArea;
class MainMenu;

// The main window (object name "TFormMain", caption "ZELK - Gestione Agenzia Immobiliare":
// the updater's contract fixes both): the menu, the toolbar with its six buttons and the place
// of the two-day appointment strip, the client area with the child windows, and the status bar
// with the program and connection panels. It owns the database attachment, the shared data
// module and the child windows, and offers the services of MainWindowServices to every form.
//
// While it exists it holds the lock file "Zelk.lock" in the program folder, which the updater
// waits on before it replaces the program. At its first showing it runs the update check with
// short time-outs; when a check starts the updater, the window closes.
//
// Closing it is the end of the program: every child form is asked whether it may close (a
// refusal keeps the program running), the quick-export files are deleted, and the forms and
// the main window save their placements. No database statement runs on the way out.
class TFormMain : public QMainWindow, public common::MainWindowServices {
    Q_OBJECT

public:
    static constexpr int kToolbarHeight = 102;
    static constexpr const char *kStoragePath = "FormMain";

    explicit TFormMain(StartResult start, QWidget *parent = nullptr);
    ~TFormMain() override;

    // Makes the shared data module, which lives until the main window goes.
    void createDataModule();
    // Shows the window with its stored placement and state; the first showing opens the
    // search named by the options (AUTO_FORM).
    void showStored();

    platform::db::Database &database() override;
    data::TDataModuleQueryComposte *dataModule() override { return m_dataModule.get(); }
    QString dataFolder() const override;
    QString photoFolder() const override;
    QString programFolder() const override;
    void adoptChildForm(QWidget *form) override;
    bool raiseChildForm(QWidget *form) override;
    bool checkChildFormFits(const QSize &newSize) const override;
    bool closeAllChildForms() override;
    void exportGrid(platform::gridexport::ExportFormat format, const QString &word,
                    QAbstractItemView *grid, bool quick = false) override;
    common::WindowCommands &commands() override;
    platform::exchange::ExchangeReply remoteTransaction(const QString &command) override;
    platform::exchange::ExchangeReply
    receiveFile(const QString &serverFile, const QString &localFile, qint64 maxBytes) override;
    platform::exchange::ExchangeReply sendFile(const QString &localFile,
                                               const QString &serverFile) override;
    bool checkForUpdates() override;

    // The client size the child-window limit and the client-area painting work with: the
    // window without its menu bar (toolbar and status bar included).
    QSize clientSize() const;
    ChildWindows &childWindows() { return *m_childWindows; }
    ClientArea &clientArea() { return *m_clientArea; }
    const MainMenu &menu() const { return *m_menu; }
    bool holdsProgramLock() const { return m_lock.isLocked(); }
    updates::ExchangeServices &exchange() { return *m_exchange; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildToolbar();
    void buildStatusBar();
    void connectMenu();
    void loadAgencyLogo();
    void openAutoForm();
    void checkForUpdatesAtStart();
    void closeAllFromMenu();
    bool childFormsMayClose();

    StartResult m_start;
    QLockFile m_lock;
    common::FormStorage m_storage;
    std::unique_ptr<MainMenu> m_menu;
    std::unique_ptr<ShellCommands> m_commands = std::make_unique<ShellCommands>();
    ClientArea *m_clientArea = nullptr;
    ChildWindows *m_childWindows = nullptr;
    QLabel *m_programPanel = nullptr;
    QLabel *m_connectionPanel = nullptr;
    updates::ExchangeServices *m_exchange = nullptr;
    std::unique_ptr<data::TDataModuleQueryComposte> m_dataModule;
    std::unique_ptr<agenda::AgendaSchedule> m_schedule;
    bool m_firstShowDone = false;
};

} // namespace desk::shell
