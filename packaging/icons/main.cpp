// zelk-icons FOLDER: draws the program's icon (the main window's house) for the desktop's
// icon theme, as FOLDER/hicolor/<size>x<size>/apps/zelk.png in each size the theme lists.
#include "desk/shell/ShellPictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Drawn without a display: the build machine may have none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "Usage: zelk-icons FOLDER\n");
        return 2;
    }
    using desk::shell::ShellPictures;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder =
            QDir(arguments.at(1)).filePath(QStringLiteral("hicolor/%1x%1/apps").arg(size));
        const QString file = QDir(folder).filePath(QStringLiteral("zelk.png"));
        if (!QDir().mkpath(folder) ||
            !ShellPictures::picture(ShellPictures::Picture::Listings, size).save(file, "PNG")) {
            std::fprintf(stderr, "zelk-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
