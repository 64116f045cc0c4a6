// Strumenti → Gestione Riviste and Strumenti → Invio Annunci a Riviste over the main window.
#include "tests/desk/shell/MainWindowFixture.h"
#include "tests/support/EventLoop.h"

#include "outbound/magazines/TFormGestioneRiviste.h"
#include "outbound/magazines/TFormInvioAnnunciARiviste.h"

#include "desk/common/ListingSaveReceivers.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/WindowCommands.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/shell/MainMenu.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

using outbound::magazines::TFormGestioneRiviste;
using outbound::magazines::TFormInvioAnnunciARiviste;

namespace {

class MagazinesMenu : public tests::MainWindowFixture {};

TEST_F(MagazinesMenu, TheToolsItemsOpenTheListAndTheSendingWindowOnce)
{
    const desk::shell::MainMenu &menu = window->menu();
    ASSERT_TRUE(menu.gestioneRiviste->isEnabled());
    ASSERT_TRUE(menu.invioAnnunciRiviste->isEnabled());
    menu.gestioneRiviste->trigger();
    menu.gestioneRiviste->trigger();
    settle();
    auto *list = desk::common::findChildForm<TFormGestioneRiviste>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("FormGestioneRiviste"));
    auto *frame = qobject_cast<QMdiSubWindow *>(list->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);

    using Role = desk::common::ListingSaveReceiver::Role;
    EXPECT_FALSE(desk::common::ListingSaveReceivers::isOpen(Role::MagazineSending));
    menu.invioAnnunciRiviste->trigger();
    auto *sending = desk::common::findChildForm<TFormInvioAnnunciARiviste>();
    ASSERT_NE(sending, nullptr);
    tests::runUntil([sending] { return sending->isReady(); });
    EXPECT_TRUE(desk::common::ListingSaveReceivers::isOpen(Role::MagazineSending));
    // The fresh database has no mail server.
    EXPECT_EQ(prompter.last().text, QStringLiteral("Opzioni per l'Invio non definite"));
    // The whole window lies inside the main window's client area.
    auto *sendingFrame = qobject_cast<QMdiSubWindow *>(sending->parentWidget());
    ASSERT_NE(sendingFrame, nullptr);
    EXPECT_TRUE(sendingFrame->parentWidget()->rect().contains(sendingFrame->geometry()));
    sending->close();
    settle();
    EXPECT_FALSE(desk::common::ListingSaveReceivers::isOpen(Role::MagazineSending));
}

// The window command through which other windows hand listings over reaches the sending
// window while it is open, and only then.
TEST_F(MagazinesMenu, TheHandOverCommandReachesTheSendingWindowWhileItIsOpen)
{
    desk::common::WindowCommands &commands = window->commands();
    EXPECT_FALSE(commands.handOverListingsToMagazine({}));
    window->menu().invioAnnunciRiviste->trigger();
    auto *sending = desk::common::findChildForm<TFormInvioAnnunciARiviste>();
    ASSERT_NE(sending, nullptr);
    tests::runUntil([sending] { return sending->isReady(); });
    EXPECT_TRUE(commands.handOverListingsToMagazine({}));
    sending->close();
    settle();
    EXPECT_FALSE(commands.handOverListingsToMagazine({}));
}

// Regression: the link to the listing search opened the search over the whole sending window,
// so the drag it asks for needed the windows moved first.
TEST_F(MagazinesMenu, TheSearchLinkOpensTheSearchBesideTheSendingWindow)
{
    window->menu().invioAnnunciRiviste->trigger();
    auto *sending = desk::common::findChildForm<TFormInvioAnnunciARiviste>();
    ASSERT_NE(sending, nullptr);
    tests::runUntil([sending] { return sending->isReady(); });
    auto *link = sending->findChild<QLabel *>(QStringLiteral("LabelNote2"));
    ASSERT_NE(link, nullptr);
    emit link->linkActivated(QStringLiteral("ricerca"));
    settle();
    auto *search = desk::common::findChildForm<desk::listings::TFormRicercaAnnunci>();
    ASSERT_NE(search, nullptr);
    auto *sendingFrame = qobject_cast<QMdiSubWindow *>(sending->parentWidget());
    auto *searchFrame = qobject_cast<QMdiSubWindow *>(search->parentWidget());
    ASSERT_NE(sendingFrame, nullptr);
    ASSERT_NE(searchFrame, nullptr);
    const QRect area = sendingFrame->mdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(sendingFrame->geometry()));
    EXPECT_TRUE(area.contains(searchFrame->geometry()));
    // Side by side as far as the two minimum widths allow (together they are wider than the
    // area): the search whole, and the sending window's left part, where its list takes the
    // drop, in view.
    EXPECT_EQ(sendingFrame->x(), 0);
    EXPECT_GE(searchFrame->x(), area.width() / 5)
        << "the search covers the sending window from " << searchFrame->x();
}

} // namespace
