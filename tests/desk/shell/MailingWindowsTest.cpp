// The sending windows opened by the searches' "Invia EMail/SMS" in the main window, with the
// searches going on beside them.
#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/options/OptionsCommands.h"
#include "desk/requests/TFormRicercaRichieste.h"
#include "desk/shell/MainMenu.h"
#include "outbound/messaging/TFormInvioEmaildaAnnuncio.h"
#include "outbound/messaging/TFormInvioEmaildaRichiesta.h"
#include "platform/db/Query.h"
#include "tests/desk/common/ModalDriver.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/shell/MainWindowFixture.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <set>

namespace {

using desk::common::SearchKind;
using desk::listings::TFormRicercaAnnunci;
using desk::requests::TFormRicercaRichieste;
using outbound::messaging::MailingForm;
using outbound::messaging::TFormInvioEmaildaAnnuncio;
using outbound::messaging::TFormInvioEmaildaRichiesta;

class MailingWindowsTest : public tests::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        platform::db::Transaction t(window->database());
        tests::SampleRecords records(t);
        const int client = records.client(QStringLiteral("ROSSI MARIO"));
        // The request matches the one listing in its town; the other request asks for less.
        request = records.request(client);
        otherRequest = records.request(client);
        platform::db::executeStatement(
            t, QStringLiteral("update RICHIESTE set PREZZO_MAX=1000 where ID_RICHIESTA=?"),
            {otherRequest});
        listing = records.listing(client);
        otherListings = {records.listing(client, tests::SampleRecords::kOtherTown),
                         records.listing(client, tests::SampleRecords::kOtherTown)};
        t.commit();
    }
    desk::data::TDataModuleQueryComposte &module() { return *window->dataModule(); }
    // "Invia EMail/SMS" of the search of `kind` on record `id`, from its full list.
    void sendFromSearch(SearchKind kind, int id)
    {
        (kind == SearchKind::Listings ? window->menu().ricercaAnnunci
                                      : window->menu().ricercaRichieste)
            ->trigger();
        settle();
        QWidget *search = nullptr;
        if (kind == SearchKind::Listings) {
            search = desk::common::findChildForm<TFormRicercaAnnunci>();
            ASSERT_TRUE(module().memTableAnnunci().locate(id));
        } else {
            search = desk::common::findChildForm<TFormRicercaRichieste>();
            ASSERT_TRUE(module().memTableRichieste().locate(id));
        }
        ASSERT_NE(search, nullptr);
        search->findChild<QPushButton *>(QStringLiteral("ButtonInviaEMail"))->click();
        settle();
    }
    // The records the window's grid shows (the ID is the first column of its rows).
    static std::set<int> shownBy(const MailingForm &form)
    {
        const auto *grid = form.findChild<QTableView *>();
        std::set<int> ids;
        for (int row = 0; grid && row < grid->model()->rowCount(); ++row)
            ids.insert(grid->model()->index(row, 0).data(Qt::EditRole).toInt());
        return ids;
    }

    int request = 0;
    int otherRequest = 0;
    int listing = 0;
    QList<int> otherListings;
};

// Regression: the sending window showed the searches' table, so the full list opened beside it
// (Annunci -> Ricerca after a request's "Invia EMail/SMS") put every listing into the window,
// ready to be selected and sent to the request's client; the listing side the same.
TEST_F(MailingWindowsTest, TheSendingWindowKeepsItsRecordsWhateverTheSearchesShow)
{
    const struct {
        const char *side;
        SearchKind from;
        std::function<int()> record;
        std::function<MailingForm *()> window;
        std::set<int> sent;
    } sides[] = {
        {"request",
         SearchKind::Requests,
         [this] { return request; },
         [] { return desk::common::findChildForm<TFormInvioEmaildaRichiesta>(); },
         {listing}},
        {"listing",
         SearchKind::Listings,
         [this] { return listing; },
         [] { return desk::common::findChildForm<TFormInvioEmaildaAnnuncio>(); },
         {request}},
    };
    for (const auto &side : sides) {
        SCOPED_TRACE(side.side);
        const std::set<int> &sent = side.sent;
        sendFromSearch(side.from, side.record());
        MailingForm *mailing = side.window();
        ASSERT_NE(mailing, nullptr);
        ASSERT_EQ(shownBy(*mailing), sent);

        // What the searches do meanwhile: the full list of the window's kind, a match view of
        // other records, the SQL console closing the searches' tables.
        const SearchKind shown =
            side.from == SearchKind::Requests ? SearchKind::Listings : SearchKind::Requests;
        const std::function<void()> searches[] = {
            [&] {
                (shown == SearchKind::Listings ? window->menu().ricercaAnnunci
                                               : window->menu().ricercaRichieste)
                    ->trigger();
            },
            [&] {
                if (shown == SearchKind::Listings)
                    window->commands().showMatchView(shown, otherRequest, otherListings,
                                                     QStringLiteral("Elenco Annunci"));
                else
                    window->commands().showMatchView(shown, otherListings[0], {otherRequest},
                                                     QStringLiteral("Elenco Richieste"));
            },
            [&] {
                prompter.queuePassword(desk::options::OptionsCommands::sqlConsoleAccessCode());
                tests::closeNextModal();
                window->menu().eseguiSql->trigger();
            },
        };
        for (const auto &act : searches) {
            act();
            settle();
            ASSERT_EQ(side.window(), mailing) << "the window stays open";
            EXPECT_EQ(shownBy(*mailing), sent);
            mailing->selectAll();
            EXPECT_EQ(mailing->selectedIds(), (QSet<int>(sent.begin(), sent.end())));
        }
        mailing->close();
        settle();
    }
}

} // namespace
