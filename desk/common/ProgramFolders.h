#pragma once

#include <QString>

namespace desk::common {

// The folders the programs share. Paths are without a trailing "/".

// The folder of the running executable: Setup.ini, the shipped database and the other
// programs lie there.
QString programFolder();

// The data folder an installation prepares: $ZELK_DATA_DIR when set, else /var/lib/zelk.
QString installationDataFolder();

// The data folder, made when missing (with its parents): $ZELK_DATA_DIR when set; else
// /var/lib/zelk when it exists or can be made; else the user's data folder + "/Zelk"
// ($XDG_DATA_HOME/Zelk, ~/.local/share/Zelk). *made tells whether the folder exists
// afterwards; the path is returned either way.
QString prepareDataFolder(bool *made = nullptr);

// The photo folder by the start's rules: "Percorso Foto" of Setup.ini when it is set; else,
// when the database name is an existing file, the folder of that file + "/Foto"; else (a
// database on a server, or a missing file) the data folder + "/Foto".
QString photoFolderFor(const QString &databaseName, const QString &configuredPhotoFolder,
                       const QString &dataFolder);

} // namespace desk::common
