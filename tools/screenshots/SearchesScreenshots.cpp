// Draws the request search and the client search over a small sample agency (a fresh copy of
// the shipped database) and saves them as PNG files into the folder given as the only
// argument (docs/screenshots):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/searches_screenshots docs/screenshots
#include "desk/clients/TFormRicercaClienti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/QtPrompter.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/requests/RequestFilterBar.h"
#include "desk/requests/TFormRicercaRichieste.h"
#include "tests/desk/data/MatchRecords.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include "platform/db/Query.h"
#include "tools/screenshots/Shot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>

#include <cstdio>

namespace {

using tools::screenshots::settle;

// Fills the database in one committed transaction with six clients, twelve requests and eight
// listings, all placed in the six towns returned by records.towns(6).
void sampleAgency(platform::db::Database &database)
{
    platform::db::Transaction t(database);
    tests::MatchRecords records(t);
    const QList<int> towns = records.towns(6);
    const char *const clients[][4] = {
        {"ROSSI MARIO", "mario.rossi@esempio.it", "055 123456", "333 1234567"},
        {"D'ANGELO NICOLÒ", "nicolo.dangelo@esempio.it", "055 654321", ""},
        {"BIANCHI ANGELA", "", "339 7654321", ""},
        {"IMMOBILIARE VERDI SRL", "info@verdi-srl.it", "055 222333", "055 222334"},
        {"FERRARI LUCIA", "lucia.ferrari@esempio.it", "347 1112223", ""},
        {"ESPOSITO GENNARO", "", "081 998877", "328 4445556"}};
    // The ids follow the order of the clients table, so ids[0] is ROSSI MARIO and ids[3] is
    // IMMOBILIARE VERDI SRL.
    QList<int> ids;
    for (const auto &c : clients)
        ids << records.client(QString::fromUtf8(c[0]), QString::fromUtf8(c[1]),
                              QString::fromUtf8(c[2]), QString::fromUtf8(c[3]));
    // Request i=5, for example: towns[5] and towns[(5+2)%6]=towns[1], listing type 2, property
    // types {1, 4}, price 130000 to 305000, area at least 85, rooms at least 4, lift "S", client
    // ids[5]. Each client gets two requests, i and i+6.
    for (int i = 0; i < 12; ++i) {
        desk::data::RequestCriteria r;
        r.townIds = {towns[i % 6], towns[(i + 2) % 6]};
        r.listingTypeIds = {1 + i % 2};
        r.propertyTypeIds = {1, 2 + i % 3};
        r.priceMin = 80000 + 10000 * i;
        r.priceMax = 180000 + 25000 * i;
        r.areaMin = 60 + 5 * i;
        r.roomsMin = 2 + i % 3;
        r.lift = i % 2 ? QStringLiteral("S") : QStringLiteral("N");
        records.request(r, ids[i % ids.size()]);
    }
    // Listings belong to the first four clients only (i%4), two each, priced from 150000 (i=0) to
    // 290000 (i=7), all active and with a lift.
    for (int i = 0; i < 8; ++i) {
        desk::data::ListingCriteria l;
        l.townId = towns[i % 6];
        l.listingTypeId = 1 + i % 2;
        l.propertyTypeId = 1;
        l.lift = QStringLiteral("S");
        l.price = 150000 + 20000 * i;
        l.inactive = QStringLiteral("N");
        records.listing(l, ids[i % 4]);
    }
    // Marks ROSSI MARIO and IMMOBILIARE VERDI SRL as owners.
    platform::db::executeStatement(
        t, QStringLiteral("update CLIENTI set PROPRIETARIO='S' where ID_CLIENTE in (?,?)"),
        {ids[0], ids[3]});
    // The statement has no where clause, so every client row gets the same address.
    platform::db::executeStatement(
        t, QStringLiteral("update CLIENTI set INDIRIZZO='Via dei Neri, 4', CITTA='FIRENZE', "
                          "PROV='FI', CAP='50122'"));
    t.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's message boxes, as the user sees them.
    desk::common::installQtPrompter();
    // A wrong argument count ends with exit code 2, kept apart from the code 1 used when a shot
    // could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: searches_screenshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    tests::TestDatabase db;
    tests::TestMainWindowServices services(db.db());
    services.area()->resize(1024, 640);
    QWidget mainWindow;
    // The data module and its progress windows hang off mainWindow, a widget that is never shown.
    services.setDataModule(new desk::data::TDataModuleQueryComposte(
        db.db(), tests::progressWindows(&mainWindow), &mainWindow));
    // The sample data is written only after the services have their data module.
    sampleAgency(db.db());

    // ok starts true and each shot ANDs its result in, so both shots are always attempted.
    bool ok = true;
    auto *requests = desk::requests::TFormRicercaRichieste::openFullList();
    settle();
    // saveWithFrame grabs the form together with its MDI frame.
    ok &= tools::screenshots::saveWithFrame(*requests,
                                            folder + QStringLiteral("/request-search.png"));
    requests->close();
    settle();

    auto *clients = desk::common::openChildForm<desk::clients::TFormRicercaClienti>();
    settle();
    // The phone field gets the text "0" before the shot; nothing else is entered.
    clients->findChild<QLineEdit *>(QStringLiteral("EditTelefono"))->setText(QStringLiteral("0"));
    ok &=
        tools::screenshots::saveWithFrame(*clients, folder + QStringLiteral("/client-search.png"));
    clients->close();
    return ok ? 0 : 1;
}
