// Draws the request editor on a stored request and the quick search "Trova Veloce" inside the
// main window at its default size (1024 × 740), into PNG files of the folder given as argument:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/requests_screenshots docs/screenshots
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/places/TFormInserimentoComune.h"
#include "desk/requests/RequestConditionsPage.h"
#include "desk/requests/RequestStore.h"
#include "desk/requests/TFormInsVarRichieste.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/TFormMain.h"
#include "desk/shell/ZelkApplication.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/shell/MainWindowFixture.h"
#include "tools/screenshots/Shot.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>

#include <cstdio>

namespace {

using tools::screenshots::settle;

using desk::requests::RequestRecord;
using desk::requests::TFormInsVarRichieste;

// Returns the ID_COMUNE of the first COMUNI row whose NOME equals name, read inside the caller's
// transaction; with duplicate names only the first row counts.
int townId(platform::db::Transaction &t, const char *name)
{
    return platform::db::selectValue(t, "select first 1 ID_COMUNE from COMUNI where NOME=?",
                                     {QString::fromUtf8(name)})
        .toInt();
}

// A request of a client, with two listing types, three property types and two towns.
int storeRequest()
{
    // Every step below runs in one transaction that is committed only after save, so the request
    // exists in the database before main opens it by the returned id.
    platform::db::Transaction t(desk::common::mainWindowServices().database());
    RequestRecord r;
    r.clientId = tests::SampleRecords(t).client(QStringLiteral("D'ANGELO NICOLÒ"));
    desk::requests::RequestStore store(t);
    const auto types = store.propertyTypes();
    // Takes at most the first three property types the store lists: with only two, both are taken;
    // with none, the request has no property type.
    for (int i = 0; i < 3 && i < types.size(); ++i)
        r.propertyTypeIds.append(types[i].typeId);
    r.listingTypeIds = {1, 2};
    // Each town is kept as its name together with the id looked up in the same transaction.
    r.towns = {{QStringLiteral("PADOVA"), townId(t, "PADOVA")},
               {QStringLiteral("ABANO TERME"), townId(t, "ABANO TERME")}};
    r.priceMin = 150000;
    r.priceMax = 280000;
    r.areaMin = 80;
    r.roomsMin = 3;
    r.bathroomsMin = 1;
    r.bedroomsMin = 2;
    r.garage = QStringLiteral("box singolo");
    r.condition = QStringLiteral("buono");
    r.terrace = true;
    r.lift = true;
    r.source = QStringLiteral("Sito web");
    r.note = QStringLiteral("Preferisce piani alti; disponibile a visite il sabato.");
    const int id = store.save(0, r);
    t.commit();
    return id;
}

} // namespace

int main(int argc, char **argv)
{
    desk::shell::ZelkApplication app(argc, argv);
    // With no argument the shots go to the current folder; mkpath also creates any missing parent
    // folders.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    tests::ProgramFolder folder;
    folder.installDatabase();
    desk::shell::TFormMain window(tests::startedIn(folder));
    window.createDataModule();
    window.resize(1024, 740);
    window.show();
    // Gives the main window time to lay out and paint before any form is opened over it.
    settle(800);

    // The request is stored and committed first, because editRequest opens it by its id.
    const int requestId = storeRequest();
    window.commands().editRequest(requestId);
    settle(800);
    bool ok = false;
    // If no editor appears, ok stays false and the program ends with exit code 1.
    if (auto *editor = desk::common::findChildForm<TFormInsVarRichieste>()) {
        ok = tools::screenshots::save(window, out + QStringLiteral("/request-editor.png"));
        editor->close();
        // settle also delivers deferred deletes, so the closed editor is gone before the next step
        // looks for an editor again.
        settle();
    }

    // The town picker of a request editor opened over the listing search: once closed, the
    // editor comes back in front.
    window.menu().ricercaAnnunci->trigger();
    // The listing search is opened first so that the request editor opened next stands over it.
    settle(500);
    window.commands().editRequest(requestId);
    settle(500);
    if (auto *editor = desk::common::findChildForm<TFormInsVarRichieste>()) {
        // The child button is found by object name; clicking it opens the town picker.
        editor->findChild<QPushButton *>(QStringLiteral("ButtonAggiungiComune"))->click();
        settle(500);
        if (auto *picker = desk::common::findChildForm<desk::places::TFormInserimentoComune>()) {
            // The picker is closed with ButtonFine before the shot, so the picture shows which
            // form is in front once the picker is gone.
            picker->findChild<QPushButton *>(QStringLiteral("ButtonFine"))->click();
            settle(500);
            // The save comes before && ok, so this shot is still written when the first one
            // failed; ok is true only if both shots succeeded.
            ok =
                tools::screenshots::save(window, out + QStringLiteral("/town-picker-closed.png")) &&
                ok;
        } else {
            // Without a picker the whole run fails, but the editor below is still closed.
            ok = false;
        }
        editor->close();
        settle();
    }
    // Closes the listing search and any other form left open, so the quick search opens alone.
    window.closeAllChildForms();
    settle();

    // The quick search is a TFormInsVarRichieste too, so it is found by the same form type.
    window.menu().trovaVeloce->trigger();
    settle(500);
    if (auto *quick = desk::common::findChildForm<TFormInsVarRichieste>()) {
        auto *page = quick->findChild<desk::requests::RequestConditionsPage *>();
        // Checks the first listing type; item(0) expects the list to hold at least one entry.
        page->listingTypes()->item(0)->setCheckState(Qt::Checked);
        QTreeWidget *tree = page->propertyTypes();
        // Expands the first property type only when the tree has one.
        if (tree->topLevelItemCount() > 0)
            tree->topLevelItem(0)->setExpanded(true);
        {
            // The town id is read in a short transaction of its own, committed once the town is
            // added.
            platform::db::Transaction t(desk::common::mainWindowServices().database());
            quick->addTownToRequest(QStringLiteral("PADOVA"), townId(t, "PADOVA"));
            t.commit();
        }
        quick->requestTownsAdded();
        page->priceMax()->setValue(250000);
        settle(500);
        ok = tools::screenshots::save(window, out + QStringLiteral("/request-quick-search.png")) &&
             ok;
    } else {
        ok = false;
    }
    // Exit code 0 only when every shot was written.
    return ok ? 0 : 1;
}
