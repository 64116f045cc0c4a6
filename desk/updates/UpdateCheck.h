#pragma once

#include <QByteArray>
#include <QString>

namespace platform::db {
class Database;
}

namespace desk::updates {

class ExchangeLink;

// The update check (CheckForUpdates) of the main window: asks the exchange server for a newer
// program ("VersioneCorrente|" + own version + "|") and newer database-update scripts, runs
// the scripts (DatabaseUpdater) and, for a newer program, installs and starts the updater
// (NewVersionInstaller), after which the main window must close. Every failed command or
// transfer just skips its step; the connection panel shows why, and from the menu a server
// that could not be reached is said so (never "nothing new"). A build whose update key is
// empty or unreadable offers no update at all (from the menu it says why). The network wait window
// stays on screen for the whole check. GUI thread only.
class UpdateCheck {
public:
    enum class Mode {
        AtStart,      // first showing of the main window: 5-second time-outs, nothing to report
        FromMenu,     // "Verifica Disponibilità Aggiornamenti": says when there is nothing new
        BeforeWindow, // before the import and the publication windows open
    };
    enum class Outcome {
        Done,           // the program goes on
        UpdaterStarted, // the updater waits for the main window to close
    };

    struct Settings {
        QString caption;        // title of its messages: the main window's caption
        QString ownVersion;     // the program's version text
        QString programFolder;  // where Zelk and Update lie
        QString downloadFolder; // a private folder; each check works in a folder of its own there
        QString logFile;        // where skipped statements of update scripts are written
        QByteArray publicKey;   // of the signatures (the build's setting)
    };

    UpdateCheck(ExchangeLink &link, platform::db::Database &database, Settings settings);

    Outcome run(Mode mode);

    const Settings &settings() const { return m_settings; }

private:
    ExchangeLink &m_link;
    platform::db::Database &m_database;
    Settings m_settings;
};

} // namespace desk::updates
