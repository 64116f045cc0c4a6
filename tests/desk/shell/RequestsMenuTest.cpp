// Richieste → Inserimento, Trova Veloce (menu and toolbar) and the record opener of requests,
// in the main window at its default size.
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/requests/TFormInsVarRichieste.h"
#include "desk/shell/ChildWindows.h"
#include "desk/shell/MainMenu.h"
#include "platform/db/Transaction.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/shell/MainWindowFixture.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

namespace {

using desk::requests::TFormInsVarRichieste;

// Every test starts from a main window of 1024x740, so the fits() check runs against a known size.
class RequestsMenuTest : public tests::MainWindowFixture {
protected:
    void SetUp() override
    {
        tests::MainWindowFixture::SetUp();
        window->resize(1024, 740);
        settle();
    }
    // Returns null when no request editor is open. The tests assert on this before they use the
    // editor.
    TFormInsVarRichieste *editor() { return desk::common::findChildForm<TFormInsVarRichieste>(); }
    // Assumes an editor is open and has a ButtonConferma child, so editor() must be checked first.
    QString confermaText()
    {
        return editor()->findChild<QPushButton *>(QStringLiteral("ButtonConferma"))->text();
    }
};

TEST_F(RequestsMenuTest, InserimentoOpensANewRequestThatFitsTheMainWindow)
{
    window->menu().inserimentoRichieste->trigger();
    settle();
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->windowTitle(), QStringLiteral("Inserimento Richiesta"));
    EXPECT_EQ(editor()->requestId(), 0);
    // A new request shows Conferma. The quick search shows Salva come Richiesta on the same
    // button.
    EXPECT_EQ(confermaText(), QStringLiteral("Conferma"));
    // The check is made on the editor's frame, its parent widget, not on the form itself.
    EXPECT_TRUE(window->childWindows().fits(editor()->parentWidget()->size()));
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(RequestsMenuTest, TrovaVeloceFromMenuAndToolbarIsTheQuickSearch)
{
    auto *button = window->findChild<QToolButton *>(QStringLiteral("ButtonTrovaVeloce"));
    ASSERT_NE(button, nullptr);
    // The same checks run first for the menu action and then for the toolbar button. The editor is
    // closed at the end of each pass, so the second pass looks at a freshly opened one.
    for (const auto &open : std::initializer_list<std::function<void()>>{
             [&] { window->menu().trovaVeloce->trigger(); }, [&] { button->click(); }}) {
        open();
        settle();
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->windowTitle(), QStringLiteral("Trova Veloce"));
        EXPECT_EQ(confermaText(), QStringLiteral("Salva come Richiesta"));
        // Icons are compared by cache key. The frame must carry the editor's own icon, and that
        // icon must differ from the main window's.
        EXPECT_EQ(editor()->parentWidget()->windowIcon().cacheKey(),
                  editor()->windowIcon().cacheKey())
            << "the frame shows the quick-search picture";
        EXPECT_NE(editor()->windowIcon().cacheKey(), window->windowIcon().cacheKey());
        editor()->close();
        settle();
        EXPECT_EQ(editor(), nullptr) << "closes without a question";
    }
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(RequestsMenuTest, RecordOpenerLoadsTheRequest)
{
    // The sample client and request are committed in their own transaction before the editor
    // opens, so the editor can load them.
    int requestId = 0;
    {
        platform::db::Transaction t(desk::common::mainWindowServices().database());
        tests::SampleRecords records(t);
        requestId = records.request(records.client(QStringLiteral("ROSSI MARIO")));
        t.commit();
    }
    // The editor is opened with a saved request's id through the window's commands rather than the
    // menu, so the title becomes Modifica instead of Inserimento.
    window->commands().editRequest(requestId);
    settle();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->requestId(), requestId);
    EXPECT_EQ(editor()->windowTitle(), QStringLiteral("Modifica Richiesta"));
}

} // namespace
