#pragma once

namespace desk::common {

// The fixed names the three programs share at run time. The Windows names of the original
// installation ("Zelk.exe", "Update.exe", "Zelk.fdb" and "ZELK.FDB", "Foto") map to the Linux
// names below, in one spelling each, since Linux file names are case-sensitive. The updater
// and the set-up program rely on them, so they must not change.

// Executables in the program folder.
inline constexpr const char *kProgramFileName = "Zelk";
inline constexpr const char *kUpdaterFileName = "Update";
inline constexpr const char *kSetupFileName = "Allestor";

// The set-up file and the shipped database beside the programs.
inline constexpr const char *kSetupIniFileName = "Setup.ini";
inline constexpr const char *kDatabaseFileName = "Zelk.fdb";

// The photo folder's name, beside the database or inside the data folder.
inline constexpr const char *kPhotoFolderName = "Foto";

// The lock file in the program folder that the main window holds for its whole life (a
// QLockFile). The updater waits until it is free before it replaces the program: it stands for
// the search for the main window by its class name and caption on Windows.
inline constexpr const char *kMainWindowLockFileName = "Zelk.lock";

// The main window's object name (its class name on Windows) and caption, and the
// application's title. The updater's contract names the first two, so neither may change.
inline constexpr const char *kMainWindowClassName = "TFormMain";
inline constexpr const char *kMainWindowCaption = "ZELK - Gestione Agenzia Immobiliare";
inline constexpr const char *kApplicationTitle = "ZELK - Gestionale Agenzia Immobiliare";

// The registry of the Windows program, now QSettings("Farnetto", "Zelk").
inline constexpr const char *kSettingsOrganization = "Farnetto";
inline constexpr const char *kSettingsApplication = "Zelk";

} // namespace desk::common
