// Update: replaces the main program with a downloaded new version once the main program has
// closed, and starts it again. Started by the main program with one argument, the new
// program's path; it always ends with exit code 0.
#include "updater/TFormAttesaUpdate.h"
#include "updater/UpdaterJob.h"

#include "BuildSettings.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(
        QStringLiteral("Aggiornamento di Zelk Gestione Immobiliare"));
    // The wait window has no close button; the job alone decides when the program ends.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList args = QApplication::arguments();
    if (args.size() != 2) {
        // Not started by the main program: there is nothing to install.
        std::fprintf(stderr, "Uso: Update <percorso della nuova versione di Zelk>\n");
        return 0;
    }

    updater::TFormAttesaUpdate wait;
    wait.show();
    QApplication::processEvents();

    updater::UpdaterJob::Settings settings;
    settings.programFolder = QApplication::applicationDirPath();
    settings.publicKey = QByteArray(build::updatePublicKey);
    settings.ownVersion = QString::fromUtf8(build::versionText);
    updater::UpdaterJob job(
        settings,
        [&wait](const QString &message) {
            wait.hide();
            QString text = message;
            text.replace(QStringLiteral("\r"), QStringLiteral("\n"));
            QMessageBox::warning(nullptr, wait.windowTitle(), text);
        },
        {[&wait] { wait.showWaitTooLong(); }, [&wait] { return wait.cancelRequested(); }});
    job.run(args.at(1));
    return 0;
}
