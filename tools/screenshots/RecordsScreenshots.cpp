// Draws the client editor and the town picker over a fresh copy of the shipped database and
// saves them as PNG files into the folder given as the only argument (docs/screenshots):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/records_screenshots docs/screenshots
#include "desk/clients/ClientRecord.h"
#include "desk/clients/ClientStore.h"
#include "desk/clients/TFormInsVarClienti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/QtPrompter.h"
#include "desk/places/TFormInserimentoComune.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"
#include "tools/screenshots/Shot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <cstdio>

namespace {

using tools::screenshots::settle;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's message boxes, as the user sees them.
    desk::common::installQtPrompter();
    if (argc != 2) {
        std::fprintf(stderr, "usage: records_screenshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // The services are built over the test database, so the forms opened by openChildForm have an
    // area and a database to use.
    tests::TestDatabase db;
    tests::TestMainWindowServices services(db.db());

    desk::clients::ClientRecord client;
    client.descr = QStringLiteral("D'ANGELO NICOLÒ");
    client.telefono1 = QStringLiteral("055 123456");
    client.telefono2 = QStringLiteral("+39 333 1234567");
    client.telXSms = 2;
    client.email = QStringLiteral("nicolo.dangelo@esempio.it");
    client.indirizzo = QStringLiteral("Via dell'Orto, 5");
    client.cap = QStringLiteral("50100");
    client.citta = QStringLiteral("Firenze");
    client.prov = QStringLiteral("FI");
    client.codiceFiscale = QStringLiteral("DNGNCL80A01D612X");
    client.note = QStringLiteral("Cerca un trilocale in centro, con terrazzo.");
    client.proprietario = true;
    int id = 0;
    {
        // The client is committed before the editor opens, so editClient can read it in its own
        // transaction.
        platform::db::Transaction t(db.db());
        id = desk::clients::ClientStore(t).insert(client);
        t.commit();
    }

    bool ok = true;
    // The editor opens empty, and editClient then loads the committed client by id.
    auto *editor = desk::common::openChildForm<desk::clients::TFormInsVarClienti>();
    editor->editClient(id);
    // A refused e-mail as the user sees it.
    QPalette red = editor->findChild<QLabel *>(QStringLiteral("LabelEmail"))->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    editor->findChild<QLabel *>(QStringLiteral("LabelEmail"))->setPalette(red);
    // saveWithFrame includes the window frame in the image.
    ok &= tools::screenshots::saveWithFrame(*editor, folder + QStringLiteral("/client-editor.png"));
    editor->close();

    auto *picker = desk::common::openChildForm<desk::places::TFormInserimentoComune>();
    auto *regions = picker->findChild<QComboBox *>(QStringLiteral("EditRegione"));
    // The choices are made in the order region, province, town, zone, each by its shown text. If a
    // text is missing, findText gives -1 and the combo box is left with no selection.
    regions->setCurrentIndex(regions->findText(QStringLiteral("LOMBARDIA")));
    auto *provinces = picker->findChild<QComboBox *>(QStringLiteral("EditProvincia"));
    provinces->setCurrentIndex(provinces->findText(QStringLiteral("MILANO")));
    auto *towns = picker->findChild<QListWidget *>(QStringLiteral("EditComune"));
    // If no item matches, value(0) gives a null pointer and the list is left with no current item.
    towns->setCurrentItem(towns->findItems(QStringLiteral("MILANO"), Qt::MatchExactly).value(0));
    // Scrolls so the chosen town is visible in the shot even when it lies far down the list.
    towns->scrollToItem(towns->currentItem());
    auto *zones = picker->findChild<QListWidget *>(QStringLiteral("EditZona"));
    zones->setCurrentItem(zones->findItems(QStringLiteral("BRERA"), Qt::MatchExactly).value(0));
    ok &= tools::screenshots::saveWithFrame(*picker, folder + QStringLiteral("/town-picker.png"));
    picker->close();
    return ok ? 0 : 1;
}
