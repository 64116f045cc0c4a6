#pragma once

#include "desk/common/MainWindowServices.h"
#include "platform/exchange/ExchangeClient.h"
#include "platform/exchange/ExchangeEndpoint.h"
#include "tests/support/RecordedCommands.h"
#include "tests/support/TempDir.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QMdiArea;

namespace tests {

// The main window's services for tests of work forms, without the main window: child forms
// live in an MDI area of their own, the database is the test's, and the program's settings
// (form storage, remembered choices) go to a private folder, so that tests never touch the
// user's settings nor each other's. Constructing one installs it; destruction frees the open
// forms and removes it. Needs a QApplication.
class TestMainWindowServices : public desk::common::MainWindowServices {
public:
    explicit TestMainWindowServices(platform::db::Database &database);
    ~TestMainWindowServices() override;
    TestMainWindowServices(const TestMainWindowServices &) = delete;
    TestMainWindowServices &operator=(const TestMainWindowServices &) = delete;

    QMdiArea *area() const { return m_area.get(); }
    // Makes the MDI area the active window (focus and window shortcuts need it); false when
    // the platform does not activate it.
    bool activate();
    // Lets the deferred deletions of closed forms happen.
    static void processDeletions();

    platform::db::Database &database() override { return m_database; }
    // The data module a test handed in with setDataModule() while it lives, else nullptr.
    desk::data::TDataModuleQueryComposte *dataModule() override;
    void setDataModule(desk::data::TDataModuleQueryComposte *module);
    QString dataFolder() const override { return m_folders.file(QStringLiteral("data")); }
    QString photoFolder() const override { return m_folders.file(QStringLiteral("Foto")); }
    // A private program folder, made with the services and empty: no Setup.ini (the
    // settings' defaults) until a test writes one there.
    QString programFolder() const override { return m_folders.file(QStringLiteral("program")); }
    void adoptChildForm(QWidget *form) override;
    bool raiseChildForm(QWidget *form) override;
    bool checkChildFormFits(const QSize &newSize) const override;
    bool closeAllChildForms() override;
    void exportGrid(platform::gridexport::ExportFormat format, const QString &word,
                    QAbstractItemView *grid, bool quick = false) override;
    // The recording commands, or those given to useCommands() (a test that runs the shell's).
    desk::common::WindowCommands &commands() override
    {
        return m_otherCommands ? *m_otherCommands : m_commands;
    }
    RecordedCommands &recordedCommands() { return m_commands; }
    void useCommands(desk::common::WindowCommands *commands) { m_otherCommands = commands; }

    // Goes straight to the exchange server set by setExchangeEndpoint() (the fake server of
    // tools/peers), without wait window or connection log; without one every call gets -1.
    platform::exchange::ExchangeReply remoteTransaction(const QString &command) override;
    platform::exchange::ExchangeReply
    receiveFile(const QString &serverFile, const QString &localFile, qint64 maxBytes) override;
    platform::exchange::ExchangeReply sendFile(const QString &localFile,
                                               const QString &serverFile) override;
    void setExchangeEndpoint(const platform::exchange::ExchangeEndpoint &endpoint);
    platform::exchange::ExchangeClient &exchangeClient() { return m_exchange; }
    // Recorded as "checkForUpdates"; returns what setUpdateCheckResult() gave (true at first).
    bool checkForUpdates() override;
    void setUpdateCheckResult(bool goOn) { m_updateCheckResult = goOn; }

    // The calls made to the services that have no effect here (exportGrid, the update check).
    const QStringList &calls() const { return m_calls; }

private:
    platform::db::Database &m_database;
    QPointer<QObject> m_dataModule;
    TempDir m_folders;
    std::unique_ptr<QMdiArea> m_area;
    QStringList m_calls;
    RecordedCommands m_commands;
    desk::common::WindowCommands *m_otherCommands = nullptr;
    platform::exchange::ExchangeClient m_exchange;
    std::optional<platform::exchange::ExchangeEndpoint> m_endpoint;
    bool m_updateCheckResult = true;
};

} // namespace tests
