// Draws the main window at its default size with the portal's publication and import windows
// and the support request open, and the publication's information dialog, and saves them as
// PNG files into the folder given as the only argument (docs/screenshots):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/portal_screenshots docs/screenshots
#include "outbound/portal/TFormImportazioneAnnunci.h"
#include "outbound/portal/TFormInfoPubblicazione.h"
#include "outbound/portal/TFormPubblicazioneAnnunci.h"
#include "outbound/support/TFormRichiestaAssistenza.h"

#include "desk/common/OpenChildForm.h"
#include "desk/shell/TFormMain.h"
#include "tests/desk/shell/MainWindowFixture.h"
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
    folder.writeSetupIniWith({});
    // The support request needs the agency's name.
    folder.setOption(QStringLiteral("AZ_RAGSOC"), QStringLiteral("Agenzia Rossi"));
    tests::ScriptedPrompter prompter;

    desk::shell::TFormMain window(tests::startedIn(folder));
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
