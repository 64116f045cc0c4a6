// Draws the four pages of the options window and the SQL console over the main window at its
// default size, with a fresh copy of the shipped database, and saves them as PNG files into
// the folder given as the only argument (docs/screenshots):
//   xvfb-run -a -s "-screen 0 1024x768x24" build/screenshots/options_screenshots docs/screenshots
#include "desk/common/QtPrompter.h"
#include "desk/common/StoredPassword.h"
#include "desk/options/OptionsPages.h"
#include "desk/options/TFormOpzioni.h"
#include "desk/options/TFormSQL.h"
#include "desk/shell/TFormMain.h"
#include "platform/db/Database.h"
#include "tests/desk/shell/MainWindowFixture.h"
#include "tests/desk/shell/ProgramFolder.h"
#include "tools/screenshots/Shot.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QThread>

#include <cstdio>

namespace {

using tools::screenshots::save;
using tools::screenshots::settle;

// The screen where the main window is, with the dialog over it, cut to the main window.
QString drawLogo(const QString &file)
{
    // Paints a 480×200 logo with two white bold lines centred on dark blue, saves it, and returns
    // the path, so it can be used directly as the AZ_LOGO value below.
    QImage logo(480, 200, QImage::Format_RGB32);
    logo.fill(QColor(30, 70, 120));
    QPainter painter(&logo);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(56);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("ROSSI\nImmobiliare"));
    painter.end();
    // The format comes from the file's extension, here .png.
    logo.save(file);
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's message boxes, as the user sees them.
    desk::common::installQtPrompter();
    if (argc != 2) {
        std::fprintf(stderr, "usage: options_screenshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    tests::ProgramFolder program;
    program.installDatabase();
    // The photo folder is created before the options form is given it as one of its two paths.
    const QString photos = program.file(QStringLiteral("Foto"));
    QDir().mkpath(photos);
    // Each pair is a column of the options and its value, written one by one by the loop below.
    const std::pair<const char *, QVariant> options[] = {
        {"AZ_RAGSOC", QStringLiteral("IMMOBILIARE ROSSI S.R.L.")},
        {"AZ_INDIRIZZO", QStringLiteral("Via de' Calzaiuoli, 12")},
        {"AZ_CAP", QStringLiteral("50122")},
        {"AZ_CITTA", QStringLiteral("Firenze")},
        {"AZ_PROV", QStringLiteral("FI")},
        {"AZ_TEL1", QStringLiteral("055 123456")},
        {"AZ_TEL2", QStringLiteral("055 654321")},
        {"AZ_CELL", QStringLiteral("333 1234567")},
        {"AZ_EMAIL", QStringLiteral("info@immobiliarerossi.it")},
        {"AZ_SITOWEB", QStringLiteral("http://www.immobiliarerossi.it")},
        {"AZ_PIVA", QStringLiteral("01234567897")},
        {"AZ_LOGO", drawLogo(program.file(QStringLiteral("logo.png")))},
        {"SMTP_SERVER", QStringLiteral("smtp.immobiliarerossi.it")},
        {"SMTP_ACCOUNT", QStringLiteral("info@immobiliarerossi.it")},
        {"SMTP_PWD", desk::common::toStoredPassword(QStringLiteral("segreta"))},
        {"SMS_DOMAIN", QStringLiteral("sms.bipsa.it")},
        {"SMS_ACCOUNT", QStringLiteral("rossi")},
        {"GEN_RIFERIMENTO", QStringLiteral("S")},
    };
    for (const auto &[column, value] : options)
        program.setOption(QString::fromLatin1(column), value);

    // The database reference is taken before start is moved into the window, since the SQL console
    // needs it later.
    desk::shell::StartResult start = tests::startedIn(program);
    platform::db::Database &database = *start.database;
    desk::shell::TFormMain window(std::move(start));
    window.createDataModule();
    // The window is placed at the screen's corner because the dialog shots are taken from the
    // screen and cut to this window.
    window.move(0, 0);
    window.resize(1024, 740);
    window.show();
    settle();

    bool ok = true;
    {
        // Each window lives in its own block, so the options form is destroyed before the console
        // opens.
        desk::options::TFormOpzioni form({program.path(), photos}, &window);
        // Sets a backup path so the backup page shows a filled field.
        form.pages().editPercorsoBackup->setText(QStringLiteral("/media/backup"));
        form.show();
        const char *names[] = {"options-agency.png", "options-mail.png", "options-general.png",
                               "options-backup.png"};
        // Selects each of the four tabs in turn and takes the screen under the main window, with
        // the dialog over it. names[page] gives the file for each tab.
        for (int page = 0; page < 4; ++page) {
            form.pages().tabs->setCurrentIndex(page);
            ok = tools::screenshots::saveFromScreen(
                     window, QDir(folder).filePath(QString::fromLatin1(names[page]))) &&
                 ok;
        }
        // Reject closes the form without saving any option.
        form.reject();
    }
    {
        desk::options::TFormSQL console(database, &window);
        console.show();
        console.editor()->setPlainText(
            QStringLiteral("select C.ID_COMUNE, C.NOME COMUNE, P.NOME PROVINCIA\n"
                           "from COMUNI C join PROVINCE P on P.ID_PROVINCIA = C.ID_PROVINCIA\n"
                           "where P.NOME = 'FIRENZE'\norder by C.NOME"));
        // The query runs before the shot, so the result grid of Florence's towns is drawn in it.
        console.run();
        ok = tools::screenshots::saveFromScreen(
                 window, QDir(folder).filePath(QStringLiteral("sql-console.png"))) &&
             ok;
        // Destroyed without closing: the console's transaction is rolled back, unasked.
    }
    return ok ? 0 : 1;
}
