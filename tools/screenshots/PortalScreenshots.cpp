// Draws the main window at its default size with the portal's publication and import windows
// and the support request open, and the publication's information dialog, and saves them as
// PNG files into the folder given as the only argument (docs/screenshots):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/portal_screenshots docs/screenshots
#include "outbound/portal/TFormImportazioneAnnunci.h"
#include "outbound/portal/TFormInfoPubblicazione.h"
#include "outbound/portal/TFormPubblicazioneAnnunci.h"
#include "outbound/support/TFormRichiestaAssistenza.h"

#include "desk/common/OpenChildForm.h"
#include "desk/common/StoredPassword.h"
#include "desk/shell/TFormMain.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/shell/ProgramFolder.h"
#include "tests/support/ScriptedPrompter.h"
#include "tools/screenshots/Shot.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdio>

namespace {

using tools::screenshots::settle;

bool saveIn(QWidget &widget, const QString &folder, const QString &name)
{
    return tools::screenshots::save(widget, QDir(folder).filePath(name));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: portal_screenshots <folder>\n");
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(target);

    tests::ProgramFolder folder;
    folder.installDatabase();
    folder.writeSetupIni("[DB]\r\nStringaDiConnessione=Zelk.fdb\r\nNomeUtente=SYSDBA\r\n"
                         "Password=" +
                         desk::common::toStoredPassword(QStringLiteral("masterkey")).toUtf8() +
                         "\r\n");
    tests::ScriptedPrompter prompter;

    desk::shell::StartResult start;
    start.database = std::make_unique<platform::db::Database>();
    start.database->open({folder.file(QStringLiteral("Zelk.fdb")), QStringLiteral("SYSDBA"),
                          QStringLiteral("masterkey")});
    {
        // The support request needs the agency's name.
        platform::db::Transaction t(*start.database);
        platform::db::executeStatement(t,
                                       QStringLiteral("update OPZIONI set AZ_RAGSOC=? where ID=0"),
                                       {QStringLiteral("Agenzia Rossi")});
        t.commit();
    }
    start.programFolder = folder.path();
    start.dataFolder = folder.dataFolder();
    start.photoFolder = folder.file(QStringLiteral("Foto"));
    QDir().mkpath(start.dataFolder);
    QDir().mkpath(start.photoFolder);
    desk::shell::TFormMain window(std::move(start));
    window.createDataModule();
    window.resize(1024, 740);
    window.show();
    settle();

    bool ok = true;
    auto *publication = desk::common::openChildForm<outbound::portal::TFormPubblicazioneAnnunci>();
    publication->userEdit()->setText(QStringLiteral("agenziarossi"));
    publication->passwordEdit()->setText(QStringLiteral("segreta"));
    ok &= saveIn(window, target, QStringLiteral("portal-publication.png"));
    publication->close();

    auto *import = desk::common::openChildForm<outbound::portal::TFormImportazioneAnnunci>();
    import->userEdit()->setText(QStringLiteral("agenziarossi"));
    ok &= saveIn(window, target, QStringLiteral("portal-import.png"));
    import->close();

    auto *support = desk::common::openChildForm<outbound::support::TFormRichiestaAssistenza>();
    support->subjectEdit()->setText(QStringLiteral("Stampa delle schede"));
    support->messageEdit()->setPlainText(
        QStringLiteral("La stampa della scheda annuncio si ferma alla seconda pagina."));
    ok &= saveIn(window, target, QStringLiteral("support-request.png"));
    support->close();

    outbound::portal::TFormInfoPubblicazione info(&window);
    info.show();
    ok &= saveIn(info, target, QStringLiteral("portal-publication-info.png"));
    return ok ? 0 : 1;
}
