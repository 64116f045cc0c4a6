/*
 * Before each test, installs a fresh database in the program folder and, unless openOnSetUp is
 * cleared, builds and shows the main window over it. After each test, destroys the window and lets
 * the queued work drain.
 */
#include "tests/desk/shell/MainWindowFixture.h"

#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

namespace tests {

void MainWindowFixture::SetUp()
{
    folder.installDatabase();
    if (openOnSetUp)
        openMainWindow();
}

void MainWindowFixture::TearDown()
{
    // The window is destroyed first, then settle() delivers whatever deferred deletes and events
    // its destruction left queued.
    window.reset();
    settle();
}

desk::shell::StartResult startedIn(const ProgramFolder &folder)
{
    desk::shell::StartResult start;
    start.database = std::make_unique<platform::db::Database>();
    start.database->open({folder.file(QStringLiteral("Zelk.fdb")), QStringLiteral("SYSDBA"),
                          QStringLiteral("masterkey")});
    start.programFolder = folder.path();
    start.dataFolder = folder.dataFolder();
    start.photoFolder = folder.file(QStringLiteral("Foto"));
    // mkpath also succeeds when the folder already exists, so a rerun over the same folder is
    // fine.
    QDir().mkpath(start.dataFolder);
    QDir().mkpath(start.photoFolder);
    return start;
}

void MainWindowFixture::openMainWindow(bool show)
{
    window = std::make_unique<desk::shell::TFormMain>(startedIn(folder));
    window->createDataModule();
    window->resize(1000, 700);
    // With show false the window is built and sized but never shown or waited for.
    if (!show)
        return;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle();
}

void MainWindowFixture::settle()
{
    // Several passes, since one pass can post new deletes or events for the next; deferred deletes
    // are sent explicitly because processEvents() does not deliver them by itself.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace tests
