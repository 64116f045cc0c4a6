// Draws the updater's wait window and saves it as a PNG file into the folder given as the
// only argument (docs/screenshots):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/updater_screenshots docs/screenshots
#include "tools/screenshots/Shot.h"
#include "updater/TFormAttesaUpdate.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: updater_screenshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    updater::TFormAttesaUpdate form;
    form.show();
    const QString file = QDir(folder).filePath(QStringLiteral("updater-wait-window.png"));
    return tools::screenshots::save(form, file) ? 0 : 1;
}
