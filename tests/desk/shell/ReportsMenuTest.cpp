// Stampe: each item opens its report form as the menu asks it to.
#include "desk/shell/ReportsMenu.h"
#include "desk/agenda/TFormStampaAppuntamenti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/shell/MainMenu.h"
#include "outbound/sheets/TFormSelezioneAnnunciPerScheda.h"
#include "outbound/sheets/TFormSelezioneRichiestePerScheda.h"
#include "tests/desk/shell/MainWindowFixture.h"

#include <QAction>

namespace {

using desk::agenda::TFormStampaAppuntamenti;
using outbound::sheets::TFormSelezioneAnnunciPerScheda;
using outbound::sheets::TFormSelezioneRichiestePerScheda;

// The main window, settle() and the recording prompter all come from MainWindowFixture.
class ReportsMenuTest : public tests::MainWindowFixture {};

TEST_F(ReportsMenuTest, ListingSheetItemsOpenTheFormWithTheirCaptionAndKind)
{
    // Each case pairs a menu action with the caption and sheet kind its form must show. All three
    // open the same form class and differ only in caption and kind.
    const struct {
        QAction *item;
        const char *caption;
        int kind;
    } cases[] = {
        {window->menu().schedaAnnuncioUsoInterno,
         "Selezione Annunci per Scheda Annuncio Uso Interno", 1},
        {window->menu().schedaAnnuncioCliente, "Selezione Annunci per Scheda Annuncio per Cliente",
         2},
        {window->menu().schedaAnnuncioVetrina, "Selezione Annunci per Scheda Annuncio per Vetrina",
         3},
    };
    // Each item is checked right after its own trigger, so the form found is the one that item has
    // just opened.
    for (const auto &c : cases) {
        c.item->trigger();
        settle();
        auto *form = desk::common::findChildForm<TFormSelezioneAnnunciPerScheda>();
        ASSERT_NE(form, nullptr) << c.caption;
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->sheetKind(), c.kind);
        EXPECT_TRUE(form->isVisible());
    }
    // None of the three items may raise a message box or question.
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(ReportsMenuTest, RequestSheetAndAppointmentPrintOpenForTheUsersChoice)
{
    window->menu().schedaRichiesta->trigger();
    settle();
    auto *requests = desk::common::findChildForm<TFormSelezioneRichiestePerScheda>();
    ASSERT_NE(requests, nullptr);
    EXPECT_EQ(requests->windowTitle(), QStringLiteral("Selezione Richieste Per Scheda"));

    window->menu().elencoAppuntamenti->trigger();
    settle();
    auto *print = desk::common::findChildForm<TFormStampaAppuntamenti>();
    ASSERT_NE(print, nullptr);
    // The day it opens on is today's; its exact date is the clock's business.
    EXPECT_EQ(print->printStart().time(), QTime(8, 0));
    EXPECT_EQ(print->printEnd().time(), QTime(20, 0));
    // The start and end must fall on one date, which keeps the check independent of today's date.
    EXPECT_EQ(print->printStart().date(), print->printEnd().date());
}

} // namespace
