// Richieste → Ricerca, Clienti → Ricerca and their lists in Stampe, in the main window.
#include "desk/clients/TFormRicercaClienti.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/requests/TFormRicercaRichieste.h"
#include "desk/shell/MainMenu.h"
#include "tests/desk/shell/MainWindowFixture.h"
#include "tests/desk/shell/UrlRecorder.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

using desk::clients::TFormRicercaClienti;
using desk::requests::TFormRicercaRichieste;

class SearchesMenuTest : public tests::MainWindowFixture {
protected:
    // The form's frame lies wholly inside the main window's client area.
    static void expectInsideTheClientArea(QWidget *form)
    {
        auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        ASSERT_NE(frame, nullptr);
        const QRect area = frame->mdiArea()->rect();
        EXPECT_TRUE(area.contains(frame->geometry())) << frame->width() << "x" << frame->height();
    }
};

TEST_F(SearchesMenuTest, RequestSearchOpensOnTheFullListInsideTheWindow)
{
    window->menu().ricercaRichieste->trigger();
    settle();
    auto *search = desk::common::findChildForm<TFormRicercaRichieste>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->windowTitle(), QStringLiteral("Elenco Richieste"));
    EXPECT_TRUE(search->isFullList());
    expectInsideTheClientArea(search);
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(SearchesMenuTest, ClientSearchOpensInsideTheWindowAndListsTheClients)
{
    {
        platform::db::Transaction t(desk::common::mainWindowServices().database());
        platform::db::executeStatement(
            t, QStringLiteral("insert into CLIENTI (ID_CLIENTE, DESCR, TELEFONO1) values "
                              "(gen_id(GEN_CLIENTI_ID, 1), 'ROSSI MARIO', '333')"));
        t.commit();
    }
    window->menu().ricercaClienti->trigger();
    settle();
    auto *search = desk::common::findChildForm<TFormRicercaClienti>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->windowTitle(), QStringLiteral("Ricerca Clienti"));
    expectInsideTheClientArea(search);
    EXPECT_NE(search->currentClientId(), 0);
}

TEST_F(SearchesMenuTest, ClientListIsAQuickHtmlExportOfTheSearch)
{
    {
        platform::db::Transaction t(desk::common::mainWindowServices().database());
        platform::db::executeStatement(
            t, QStringLiteral("insert into CLIENTI (ID_CLIENTE, DESCR, TELEFONO1) values "
                              "(gen_id(GEN_CLIENTI_ID, 1), 'BIANCHI ANNA', '333')"));
        t.commit();
    }
    tests::UrlRecorder desktop({QStringLiteral("file")});
    window->menu().elencoClienti->trigger();
    settle();
    ASSERT_EQ(desktop.opened().size(), 1);
    QFile html(desktop.opened().first().toLocalFile());
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("BIANCHI ANNA"));
    EXPECT_NE(desk::common::findChildForm<TFormRicercaClienti>(), nullptr);
}

} // namespace
