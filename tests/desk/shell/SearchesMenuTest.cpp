// Richieste → Ricerca, Clienti → Ricerca and their lists in Stampe, in the main window.
#include "desk/clients/TFormRicercaClienti.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/requests/TFormRicercaRichieste.h"
#include "desk/searches/SearchGrid.h"
#include "desk/shell/MainMenu.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/shell/MainWindowFixture.h"
#include "tests/desk/shell/UrlRecorder.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

namespace {

using desk::clients::TFormRicercaClienti;
using desk::listings::TFormRicercaAnnunci;
using desk::requests::TFormRicercaRichieste;

// Adds to the main-window fixture a check that a form's MDI frame fits within the MDI area.
class SearchesMenuTest : public tests::MainWindowFixture {
protected:
    // The form's frame lies wholly inside the main window's client area.
    static void expectInsideTheClientArea(QWidget *form)
    {
        // An ASSERT inside a void helper returns only from the helper. The failure is still
        // recorded, and the calling test goes on.
        auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        ASSERT_NE(frame, nullptr);
        // The area's own rect and the frame's geometry are both in the MDI area's coordinates,
        // since the frame is its child.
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
        // The client's id comes from the generator, so the search has at least one row to make
        // current.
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
    // A current client id of 0 is treated as no selection, so this checks that a row is current
    // once the list opens.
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
    // Only file URLs handed to the desktop are recorded here, so the exported HTML can be read
    // back from disk.
    tests::UrlRecorder desktop({QStringLiteral("file")});
    window->menu().elencoClienti->trigger();
    settle();
    // Exactly one file must have been opened: the exported list.
    ASSERT_EQ(desktop.opened().size(), 1);
    QFile html(desktop.opened().first().toLocalFile());
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("BIANCHI ANNA"));
    // The export also leaves the client search form open.
    EXPECT_NE(desk::common::findChildForm<TFormRicercaClienti>(), nullptr);
}

// Regression: the listing search's "Prezzo" showed "€ 250.000,…" and the request search's
// title "Data Ult. Invio" read "Data Ult. Ir".
TEST_F(SearchesMenuTest, PricesAndTitlesFitTheirColumns)
{
    {
        platform::db::Transaction t(window->database());
        tests::SampleRecords records(t);
        const int client = records.client(QStringLiteral("ROSSI MARIO"));
        // Gives the listing a seven-digit price, wide enough to strain the Prezzo column.
        platform::db::executeStatement(
            t,
            QStringLiteral(
                "update ANNUNCI_IMMOBILI set PREZZO=1250000 where ID_ANNUNCIO_IMMOBILE=?"),
            {records.listing(client)});
        // Adds a request for the same client, so the request search has data behind its columns.
        records.request(client);
        t.commit();
    }
    window->menu().ricercaAnnunci->trigger();
    // Both searches are opened before a single settle(). Each is then found by its own class.
    window->menu().ricercaRichieste->trigger();
    settle();
    struct Case {
        desk::searches::SearchWindow *search;
        const char *field;
        bool title; // the title, else the first row's text
    };
    const Case cases[] = {
        {desk::common::findChildForm<TFormRicercaAnnunci>(), "PREZZO", false},
        {desk::common::findChildForm<TFormRicercaRichieste>(), "DATA_ULT_INVIO", true},
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.search, nullptr) << c.field;
        const desk::searches::SearchGrid *grid = c.search->grid();
        // A negative column means the field is not shown. The assert stops the test before that
        // index is used.
        const int column = grid->columnOfField(QString::fromLatin1(c.field));
        ASSERT_GE(column, 0) << c.field;
        // For PREZZO the first row's displayed text is measured. For DATA_ULT_INVIO the header
        // text is measured.
        const QString text = c.title
                                 ? grid->model()->headerData(column, Qt::Horizontal).toString()
                                 : grid->model()->index(0, column).data(Qt::DisplayRole).toString();
        ASSERT_FALSE(text.isEmpty()) << c.field;
        // The cell's or title's own margins on both sides and the grid line.
        const int margins = 2 * grid->style()->pixelMetric(c.title ? QStyle::PM_HeaderMargin
                                                                   : QStyle::PM_FocusFrameHMargin) +
                            4;
        // The field name and the measured text are printed on failure, so a clipped column shows
        // what it had to hold.
        EXPECT_LE(grid->fontMetrics().horizontalAdvance(text) + margins, grid->columnWidth(column))
            << c.field << ": " << text.toStdString();
    }
}

} // namespace
