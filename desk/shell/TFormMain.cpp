/*
 * Builds and runs the main window. The constructor takes the program lock, builds the menu,
 * toolbar, client area, child-window manager, exchange services and status bar, wires the menu and
 * loads the agency logo, then registers the window and its services. The caller then calls
 * createDataModule and, after it, showStored, so the data module and the schedule exist before the
 * first showing; that first showing queues the automatic form and the start-up update check. Most
 * MainWindowServices methods forward to ChildWindows, ExchangeServices, GridExport or the start
 * result. Closing asks each child form first, and the destructor frees the child frames before the
 * schedule and the data module.
 */
#include "desk/shell/TFormMain.h"

#include "desk/agenda/AgendaSchedule.h"
#include "desk/agenda/AppointmentStrip.h"
#include "desk/common/ChildForm.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/ProgramFiles.h"
#include "desk/common/Prompter.h"
#include "desk/common/TFormAttesa.h"
#include "desk/common/VersionInfo.h"
#include "desk/common/WindowLook.h"
#include "desk/common/WindowPlacement.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/shell/AgendaMenu.h"
#include "desk/shell/AutoForm.h"
#include "desk/shell/ChildWindows.h"
#include "desk/shell/ClientArea.h"
#include "desk/shell/GridExport.h"
#include "desk/shell/HelpServices.h"
#include "desk/shell/ListingsMenu.h"
#include "desk/shell/MagazinesMenu.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/MenuWiring.h"
#include "desk/shell/OptionsMenu.h"
#include "desk/shell/PortalMenu.h"
#include "desk/shell/ReportsMenu.h"
#include "desk/shell/RequestsMenu.h"
#include "desk/shell/SearchesMenu.h"
#include "desk/shell/ShellPictures.h"
#include "desk/shell/TFormAiuto.h"
#include "desk/shell/UpdatesMenu.h"
#include "desk/updates/ExchangeServices.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include "BuildSettings.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace desk::shell {

namespace {

using common::guarded;
using Picture = ShellPictures::Picture;

// Each toolbar button is a square of this side, placed edge to edge with no gap.
constexpr int kButtonSize = 96;
constexpr int kFirstButtonX = 8;
// Six buttons from x = 8 at 96 pixels each end at 8 + 6 × 96 = 584, so the strip starts 6 pixels
// after the last one.
constexpr int kStripX = 590;

// Reads one column of the OPZIONI row with ID 0 in its own read-only transaction, committed before
// the value is returned; the caller converts the QVariant.
QVariant optionValue(platform::db::Database &database, const QString &column)
{
    platform::db::Transaction transaction(database, platform::db::TransactionMode::ReadOnly);
    // The column name is one of this file's constants, never outside input.
    const QVariant value = platform::db::selectValue(
        transaction, QStringLiteral("select %1 from OPZIONI where ID=0").arg(column));
    transaction.commit();
    return value;
}

// The bar's background follows windowColour so it matches the window look; the hovered or pressed
// item gets a fixed highlight colour.
QString menuBarStyle()
{
    const QColor window = common::windowColour();
    return QStringLiteral("QMenuBar { background-color: %1; }"
                          "QMenuBar::item { background: transparent; padding: 3px 10px; }"
                          "QMenuBar::item:selected, QMenuBar::item:pressed"
                          " { background-color: rgb(158, 175, 0); }")
        .arg(window.name());
}

} // namespace

// m_lock is built from m_start.programFolder, which works only because m_start is declared before
// m_lock and so is initialised first.
TFormMain::TFormMain(StartResult start, QWidget *parent)
    : QMainWindow(parent), m_start(std::move(start)),
      m_lock(QDir(m_start.programFolder)
                 .filePath(QString::fromLatin1(common::kMainWindowLockFileName))),
      m_storage(QString::fromLatin1(kStoragePath))
{
    setObjectName(QString::fromLatin1(common::kMainWindowClassName));
    setWindowTitle(QString::fromUtf8(common::kMainWindowCaption));
    setWindowIcon(ShellPictures::icon(Picture::Listings));
    common::applyWindowLook(this);
    resize(1024, 740);

    // Only the age test is off: a lock left by a program that died is still taken over.
    m_lock.setStaleLockTime(0);
    // A zero time-out returns at once; failing to get the lock only warns, and the program runs on
    // with holdsProgramLock() false.
    if (!m_lock.tryLock(0)) {
        qWarning("Zelk: the lock file %s is not available; the updater cannot wait for this "
                 "program",
                 qUtf8Printable(m_lock.fileName()));
    }

    // The menu must exist before buildToolbar, whose buttons take its actions, and before
    // connectMenu.
    m_menu = std::make_unique<MainMenu>(*menuBar());
    menuBar()->setStyleSheet(menuBarStyle());

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelClient"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolbar());
    // The size callback is evaluated each time ClientArea asks, so it follows the window as it is
    // resized.
    m_clientArea = new ClientArea([this] { return clientSize(); }, kToolbarHeight, central);
    m_clientArea->setBackgroundTile(ShellPictures::backgroundTile());
    m_clientArea->setLogo(ShellPictures::defaultLogo());
    // A closed child window hands the front to the one that was active before it (the
    // editor whose town picker closes, the list whose record editor closes), not to the
    // oldest one.
    m_clientArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // Stretch 1 gives the client area all the height below the fixed-height toolbar.
    layout->addWidget(m_clientArea, 1);
    setCentralWidget(central);

    // The window list shares the same live client size and toolbar height as the client area.
    m_childWindows = new ChildWindows(
        *m_clientArea, [this] { return clientSize(); }, kToolbarHeight, this);
    // Built before buildStatusBar, which attaches it to the connection panel, and before
    // connectMenu, which hands it to the updates menu.
    m_exchange = new updates::ExchangeServices(
        *this, *m_start.database,
        {m_start.programFolder, m_start.dataFolder,
         common::getVersionString(QString(), QStringLiteral("FileVersion")), build::scrambleKey,
         QByteArray(build::updatePublicKey)});

    buildStatusBar();
    connectMenu();
    // Runs after setLogo above, so a readable agency logo replaces the built-in one.
    common::runGuarded([this] { loadAgencyLogo(); });

    // Registration comes last, once every member the services use exists.
    common::setMainWindow(this);
    common::setMainWindowServices(this);
}

TFormMain::~TFormMain()
{
    // Unregisters only if this window is still the registered one.
    if (common::findMainWindowServices() == this)
        common::setMainWindowServices(nullptr);
    // The forms' transactions and the data module work on the attachment: they go first.
    for (QMdiSubWindow *frame : m_clientArea->subWindowList())
        delete frame;
    // The schedule goes before the data module; the frames above are QObject children that the
    // QMainWindow base would otherwise free only after the members, m_start among them.
    m_schedule.reset();
    m_dataModule.reset();
}

void TFormMain::createDataModule()
{
    // Each part is made only when missing, so a second call changes nothing.
    if (!m_dataModule)
        // The main window is the owner of the module's progress windows; the module itself is
        // freed by the destructor, before the attachment.
        m_dataModule = std::make_unique<data::TDataModuleQueryComposte>(
            *m_start.database,
            [this]() -> std::unique_ptr<common::Progress> {
                // Each time the module asks, a new waiting window is made with the main window as
                // its parent.
                return std::make_unique<common::TFormAttesa>(this);
            },
            this);
    if (!m_schedule) {
        // The appointments the agenda and the strip share, and their reminders.
        m_schedule = std::make_unique<agenda::AgendaSchedule>(
            *m_start.database, agenda::AgendaSchedule::Clock(), this);
        m_schedule->reminders().start();
    }
}

void TFormMain::showStored()
{
    // The placement is restored before showing, so the window appears in place; the stored state
    // decides between maximised and normal.
    m_storage.restorePlacement(*this);
    if (m_storage.storedState() & Qt::WindowMaximized)
        showMaximized();
    else
        show();
}

QWidget *TFormMain::buildToolbar()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelToolBar"));
    panel->setFixedHeight(kToolbarHeight);
    panel->setAutoFillBackground(true);

    struct Button {
        const char *name;
        const char *caption;
        Picture picture;
        QAction *action;
    };
    const Button buttons[] = {
        {"ButtonAnnunci", "Annunci", Picture::Listings, m_menu->ricercaAnnunci},
        {"ButtonRichieste", "Richieste", Picture::Requests, m_menu->ricercaRichieste},
        {"ButtonTrovaVeloce", "Trova Veloce", Picture::QuickSearch, m_menu->trovaVeloce},
        {"ButtonClienti", "Clienti", Picture::Clients, m_menu->ricercaClienti},
        {"ButtonAppuntamenti", "Appuntamenti", Picture::Agenda, m_menu->consultazioneAgenda},
        {"ButtonEspandiZelk", "Espandi Zelk!", Picture::Services, m_menu->altriServizi},
    };
    // (102 − 96) / 2 = 3: the buttons sit 3 pixels below the toolbar's top edge.
    const int top = (kToolbarHeight - kButtonSize) / 2;
    int x = kFirstButtonX;
    // The buttons land at x = 8, 104, 200, 296, 392 and 488.
    for (const Button &b : buttons) {
        auto *button = new QToolButton(panel);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.caption));
        button->setIcon(ShellPictures::icon(b.picture));
        button->setIconSize(QSize(48, 48));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setGeometry(x, top, kButtonSize, kButtonSize);
        // The button is the menu item's twin: it runs the same handler and follows its state.
        QAction *action = b.action;
        // Clicking triggers the action rather than calling a handler, so whatever MenuWiring
        // connected to the action runs, just as from the menu.
        connect(button, &QToolButton::clicked, action, [action] { action->trigger(); });
        // Only changes reach the button, so a disabling done later, such as by connectMenu, still
        // shows on it.
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
        x += kButtonSize;
    }

    // The two-day appointment strip takes the rest of the toolbar, from x = 590 to the right
    // edge; it shows the program's schedule once the data module and the schedule exist.
    auto *strip = new agenda::AppointmentStrip(panel);
    auto *row = new QHBoxLayout(panel);
    // The left margin is kStripX and top and bottom are 3, so the strip is 96 pixels high, level
    // with the buttons.
    row->setContentsMargins(kStripX, top, 0, top);
    row->addWidget(strip, 1);
    return panel;
}

void TFormMain::buildStatusBar()
{
    // Needs m_exchange already made, since the connection panel is handed to it at the end.
    m_programPanel = new QLabel(programPanelText(), this);
    m_programPanel->setObjectName(QStringLiteral("StatusPanelProgramma"));
    m_programPanel->setFixedWidth(150);
    m_connectionPanel = new QLabel(this);
    m_connectionPanel->setObjectName(QStringLiteral("StatusPanelConnessione"));
    m_connectionPanel->setFixedWidth(500);
    statusBar()->addWidget(m_programPanel);
    statusBar()->addWidget(m_connectionPanel);
    // From here the exchange services put their status texts in the connection panel.
    m_exchange->attachStatusBar(*statusBar(), *m_connectionPanel);
}

void TFormMain::connectMenu()
{
    const MainMenu &m = *m_menu;
    MenuWiring wiring(this);
    wiring.connect(m.inserimentoAnnunci, [this] { m_commands->editListing(0); });
    wiring.connect(m.inserimentoClienti, [this] { m_commands->editClient(0); });
    wireRequestsMenu(wiring, m);
    wireListingsMenu(wiring, m);
    wireReportsMenu(wiring, m);
    wireAgendaMenu(wiring, m);
    wireSearchesMenu(wiring, m);
    // The help form is made through openChildForm, with no parent passed from here.
    wiring.connect(m.helpOnline, [] { common::openChildForm<TFormAiuto>(); });
    wiring.connect(m.info, [this] { showInfo(this); });
    wiring.connect(m.altriServizi, [] { openOtherServices(); });
    wireOptionsMenu(wiring, m);
    wireMagazinesMenu(wiring, m);
    wiring.connect(m.chiudiTutto, [this] { closeAllFromMenu(); });
    wiring.connect(m.uscita, [this] { close(); });
    wireUpdatesMenu(wiring, m, *m_exchange);
    wirePortalMenu(wiring, m);
    // The window list is refilled at each opening of the menu, so it always lists the child
    // windows open at that moment.
    connect(m.finestre, &QMenu::aboutToShow, this, guarded([this] {
                m_childWindows->fillWindowList(*m_menu->finestre, m_menu->windowListSeparator);
            }));
    // Items that no part of the program connects stay disabled; there is no offline help.
    wiring.disableUnconnected(*menuBar());
}

// An empty AZ_LOGO option, or a path that is no regular file, keeps the built-in logo without a
// message.
void TFormMain::loadAgencyLogo()
{
    const QString name = optionValue(*m_start.database, QStringLiteral("AZ_LOGO")).toString();
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return;
    QImageReader reader(name);
    // Applies the orientation stored in the image's metadata, so a rotated photo shows upright.
    reader.setAutoTransform(true);
    const QImage logo = reader.read();
    // A file that is no readable picture keeps the built-in logo rather than ending the start.
    if (logo.isNull()) {
        qWarning("Zelk: the agency logo %s cannot be read: %s", qUtf8Printable(name),
                 qUtf8Printable(reader.errorString()));
        return;
    }
    m_clientArea->setLogo(logo);
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // showEvent runs again at each restore of the window; the flag keeps the deferred work to the
    // first showing.
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    // After the window has appeared. The appointment timer comes with the agenda.
    QTimer::singleShot(0, this, [this] {
        // Two separate guards: a failure while opening the automatic form does not stop the update
        // check.
        common::runGuarded([this] { openAutoForm(); });
        common::runGuarded([this] { checkForUpdatesAtStart(); });
    });
}

void TFormMain::checkForUpdatesAtStart()
{
    m_exchange->checkForUpdates(updates::UpdateCheck::Mode::AtStart);
}

void TFormMain::openAutoForm()
{
    // Triggers the same menu actions the user would, so the same handlers and checks run;
    // AutoForm::None opens nothing.
    switch (autoFormFromOption(optionValue(*m_start.database, QStringLiteral("AUTO_FORM")))) {
    case AutoForm::Listings:
        m_menu->ricercaAnnunci->trigger();
        break;
    case AutoForm::Requests:
        m_menu->ricercaRichieste->trigger();
        break;
    case AutoForm::Clients:
        m_menu->ricercaClienti->trigger();
        break;
    case AutoForm::None:
        break;
    }
}

bool TFormMain::childFormsMayClose()
{
    // Stops at the first refusal; forms that are no ChildForm are skipped and so never block
    // closing.
    for (QWidget *form : m_childWindows->forms()) {
        auto *childForm = qobject_cast<common::ChildForm *>(form);
        if (!childForm)
            continue;
        bool mayClose = false;
        // mayClose starts false, so an exception inside canClose counts as a refusal.
        common::runGuarded([&] { mayClose = childForm->canClose(); });
        if (!mayClose)
            return false;
    }
    return true;
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    if (!childFormsMayClose()) {
        // Ignoring the event keeps the program running with every form as it was.
        event->ignore();
        return;
    }
    // Runs only after every form has agreed, so a refused close leaves the export files in place.
    common::runGuarded([] { GridExport::deleteTempExportFiles(); });
    for (QWidget *form : m_childWindows->forms()) {
        if (auto *childForm = qobject_cast<common::ChildForm *>(form))
            common::runGuarded([childForm] { childForm->saveFormStorage(); });
    }
    m_storage.savePlacement(*this, true);
    event->accept();
}

void TFormMain::closeAllFromMenu()
{
    QString refused;
    // closeAll stops at the first form that refuses and gives its title through refused; the
    // message names it.
    if (!m_childWindows->closeAll(&refused)) {
        common::prompter().information(
            windowTitle(),
            QStringLiteral("La finestra «%1» è rimasta aperta: le finestre successive non sono "
                           "state chiuse.")
                .arg(refused));
    }
}

platform::db::Database &TFormMain::database()
{
    return *m_start.database;
}

QString TFormMain::dataFolder() const
{
    return m_start.dataFolder;
}

QString TFormMain::programFolder() const
{
    return m_start.programFolder;
}

QString TFormMain::photoFolder() const
{
    return m_start.photoFolder;
}

void TFormMain::adoptChildForm(QWidget *form)
{
    m_childWindows->adopt(form);
}

bool TFormMain::raiseChildForm(QWidget *form)
{
    return m_childWindows->raise(form);
}

bool TFormMain::checkChildFormFits(const QSize &newSize) const
{
    return m_childWindows->fits(newSize);
}

bool TFormMain::closeAllChildForms()
{
    return m_childWindows->closeAll();
}

void TFormMain::exportGrid(platform::gridexport::ExportFormat format, const QString &word,
                           QAbstractItemView *grid, bool quick)
{
    // GridExport takes the grid first, unlike this method's order of arguments.
    GridExport::exportGrid(grid, format, word, quick);
}

common::WindowCommands &TFormMain::commands()
{
    // m_commands is made at member initialisation and never reset, so the reference is always
    // valid.
    return *m_commands;
}

platform::exchange::ExchangeReply TFormMain::remoteTransaction(const QString &command)
{
    return m_exchange->remoteTransaction(command);
}

platform::exchange::ExchangeReply TFormMain::receiveFile(const QString &serverFile,
                                                         const QString &localFile, qint64 maxBytes)
{
    // Goes to the exchange link directly, not through remoteTransaction.
    return m_exchange->link().receiveFile(serverFile, localFile, maxBytes);
}

platform::exchange::ExchangeReply TFormMain::sendFile(const QString &localFile,
                                                      const QString &serverFile)
{
    return m_exchange->link().sendFile(localFile, serverFile);
}

bool TFormMain::checkForUpdates()
{
    // The BeforeWindow mode, unlike the AtStart check run after the first showing.
    return m_exchange->checkForUpdates(updates::UpdateCheck::Mode::BeforeWindow);
}

// The status bar lies outside the central widget, so its height is added: a 1024 × 700 central
// widget with a visible 22-pixel status bar gives 1024 × 722; without a central widget the whole
// window size is returned.
QSize TFormMain::clientSize() const
{
    const QWidget *central = centralWidget();
    if (!central)
        return size();
    const int statusHeight = statusBar()->isVisible() ? statusBar()->height() : 0;
    return QSize(central->width(), central->height() + statusHeight);
}

} // namespace desk::shell
