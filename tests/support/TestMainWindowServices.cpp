/*
 * Stands in for the main window's services in tests of forms. An MDI area hosts the child forms,
 * settings and program folders live in a private temporary folder, and exchange calls go straight
 * to an endpoint a test sets. The constructor points QSettings at that folder and registers this
 * object as the services. The destructor frees the area, runs deferred deletions and then
 * unregisters it. Calls that have no effect here are appended to m_calls, so a test can check that
 * they were made.
 */
#include "tests/support/TestMainWindowServices.h"

#include "desk/common/ChildForm.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "BuildSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QTest>

namespace tests {

TestMainWindowServices::TestMainWindowServices(platform::db::Database &database)
    : m_database(database), m_exchange(build::scrambleKey)
{
    // Files exchanged with the server land in the test's own folder.
    m_exchange.setTransferFolder(m_folders.path());
    QDir().mkpath(TestMainWindowServices::programFolder());
    const QString settings = m_folders.file(QStringLiteral("settings"));
    // Both native and INI formats are redirected, in user scope, so no form reads or writes the
    // real user's settings whichever format it uses.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings);
    // checkChildFormFits() measures against this 1200x900 size unless the area is later resized.
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1200, 900);
    m_area->show();
    // Registration comes last, once the folders and the area exist.
    desk::common::setMainWindowServices(this);
}

TestMainWindowServices::~TestMainWindowServices()
{
    // Freeing the area takes its frames and forms with it; the deleteLater() requests they posted
    // are then run, and only after that are the services unregistered.
    m_area.reset();
    processDeletions();
    desk::common::setMainWindowServices(nullptr);
}

desk::data::TDataModuleQueryComposte *TestMainWindowServices::dataModule()
{
    // m_dataModule is a QPointer, so this yields nullptr once the module has been destroyed.
    return qobject_cast<desk::data::TDataModuleQueryComposte *>(m_dataModule.data());
}

void TestMainWindowServices::setDataModule(desk::data::TDataModuleQueryComposte *module)
{
    m_dataModule = module;
}

bool TestMainWindowServices::activate()
{
    m_area->activateWindow();
    return QTest::qWaitForWindowActive(m_area.get());
}

void TestMainWindowServices::processDeletions()
{
    // Only DeferredDelete events are sent, so pending deleteLater() calls run without processing
    // any other events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestMainWindowServices::adoptChildForm(QWidget *form)
{
    QMdiSubWindow *frame = m_area->addSubWindow(form);
    // With WA_DeleteOnClose the frame frees itself when it is closed.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // As the main window does: a form freed by its own close takes its frame along.
    QObject::connect(
        form, &QObject::destroyed, m_area.get(),
        [frame = QPointer<QMdiSubWindow>(frame)] {
            // The connection is queued and the QPointer is checked, because by the time the form's
            // destruction is delivered the frame may already be gone.
            if (frame)
                frame->close();
        },
        Qt::QueuedConnection);
    // Only a ChildForm has stored state to restore, and it restores it before its frame is first
    // shown.
    if (auto *childForm = qobject_cast<desk::common::ChildForm *>(form))
        childForm->restoreFormStorage();
    frame->show();
    m_area->setActiveSubWindow(frame);
}

bool TestMainWindowServices::raiseChildForm(QWidget *form)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    // A form that is not inside an MDI frame, or that is hidden, is not raised and yields false.
    if (!frame || !form->isVisible())
        return false;
    frame->showNormal();
    m_area->setActiveSubWindow(frame);
    return true;
}

bool TestMainWindowServices::checkChildFormFits(const QSize &newSize) const
{
    return newSize.width() <= m_area->width() && newSize.height() <= m_area->height();
}

bool TestMainWindowServices::closeAllChildForms()
{
    // Stops at the first frame that refuses to close and leaves the remaining frames open;
    // deferred deletions run only when all have closed.
    for (QMdiSubWindow *frame : m_area->subWindowList()) {
        if (!frame->close())
            return false;
    }
    processDeletions();
    return true;
}

void TestMainWindowServices::exportGrid(platform::gridexport::ExportFormat, const QString &word,
                                        QAbstractItemView *, bool)
{
    m_calls << QStringLiteral("exportGrid ") + word;
}

platform::exchange::ExchangeReply TestMainWindowServices::remoteTransaction(const QString &command)
{
    // Without an endpoint the call returns a default-constructed ExchangeReply and reaches no
    // server.
    if (!m_endpoint)
        return {};
    return m_exchange.exchange(command, *m_endpoint).reply;
}

platform::exchange::ExchangeReply TestMainWindowServices::receiveFile(const QString &serverFile,
                                                                      const QString &localFile,
                                                                      qint64 maxBytes)
{
    if (!m_endpoint)
        return {};
    return m_exchange.receiveFile(serverFile, localFile, maxBytes, *m_endpoint).reply;
}

platform::exchange::ExchangeReply TestMainWindowServices::sendFile(const QString &localFile,
                                                                   const QString &serverFile)
{
    if (!m_endpoint)
        return {};
    return m_exchange.sendFile(localFile, serverFile, *m_endpoint).reply;
}

void TestMainWindowServices::setExchangeEndpoint(
    const platform::exchange::ExchangeEndpoint &endpoint)
{
    m_endpoint = endpoint;
}

bool TestMainWindowServices::checkForUpdates()
{
    m_calls << QStringLiteral("checkForUpdates");
    return m_updateCheckResult;
}

} // namespace tests
