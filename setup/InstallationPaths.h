#pragma once

#include <QString>
#include <QStringList>

namespace setup {

// Where the installed programs and their files lie, found as the main program finds them:
// the program folder is the real folder of the main program's executable, Setup.ini there
// names the database and the photo folder.
struct InstallationPaths {
    QString mainProgram;   // the main program's executable, symbolic links resolved
    QString programFolder; // its folder, without a trailing "/"
    QString dataFolder;
    // The database file; empty when Setup.ini names a database on a server ("host:path"),
    // whose file only the server opens.
    QString database;
    QString databaseOnServer; // the server's connection string in that case, else empty
    QString photoFolder;
    QString updater;
    QString setupIni; // Setup.ini of the program folder (it may be missing)

    // mainProgramPath: an existing executable; dataFolder: the data folder as found by
    // desk::common::prepareDataFolder().
    static InstallationPaths find(const QString &mainProgramPath, const QString &dataFolder);

    // The paths that get the agency group's rights, in the order they get them: the data
    // folder, the program folder, the database (when it is a file here), the photo folder,
    // the updater and the main program.
    QStringList rightsTargets() const;
};

} // namespace setup
