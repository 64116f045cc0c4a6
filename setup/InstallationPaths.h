#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace desk::common {
class SetupSettings;
}

namespace setup {

// The installation's own folders, the only ones the set-up acts in.
enum class Base { ProgramFolder, DataFolder };

// A path beneath one of the installation's own folders.
struct PlacedPath {
    QString path; // the whole path, for messages
    Base base = Base::ProgramFolder;
    QString relative; // the names beneath the base, never empty
    bool operator==(const PlacedPath &) const = default;
};

// `path` placed beneath the program folder or the data folder, judged on the names alone after
// cleaning ("a/../b" is "b"); nothing when it lies elsewhere or is one of those folders itself.
std::optional<PlacedPath> placeBeneath(const QString &path, const QString &programFolder,
                                       const QString &dataFolder);

// A path Setup.ini names outside the installation's own folders: left alone.
struct OutsidePath {
    bool database = false; // the database, else the photo folder
    QString path;
};

// Where the installed programs and their files lie, decided from the names alone, since the
// program folder belongs to the agency group and anything in it may have been replaced: the
// program folder is the folder the main program's path names (never where a link there would
// lead), and the database and the photo folder Setup.ini names count only beneath the program
// folder or the data folder. Paths are in this computer's terms: with a target root (a system
// installed from outside, as dpkg's DPKG_ROOT), the main program's path and the absolute names
// of Setup.ini are taken within it.
struct InstallationPaths {
    QString targetRoot;            // empty for this computer's own system
    QString mainProgram;           // the main program's path, cleaned, links not resolved
    QString programFolder;         // its folder, without a trailing "/"
    QString programFolderInTarget; // the same within the target root, as Setup.ini's names read
    QString dataFolder;
    QString setupIni;
    QString updater;
    // Taken from Setup.ini by takeSettings(), only when it was read:
    QString databaseOnServer; // "host:path", whose file only the server opens; else empty
    std::optional<PlacedPath> database;
    std::optional<PlacedPath> photoFolder;
    std::vector<OutsidePath> outside;

    // mainProgram: the main program's full path within targetRoot; dataFolder: the data folder
    // in this computer's terms.
    static InstallationPaths find(const QString &mainProgram, const QString &targetRoot,
                                  const QString &dataFolder);

    // The database and the photo folder of Setup.ini's values, read as programFolderInTarget's
    // own; by the program's rules, the photo folder is "Percorso Foto", else Foto beside the
    // database when that is a file, else Foto in the data folder. What lies elsewhere goes to
    // `outside`. Called again, it starts over.
    void takeSettings(const desk::common::SetupSettings &settings);

    // The name of the main program within the program folder.
    QString mainProgramName() const;
};

} // namespace setup
