#pragma once

#include "desk/updates/RemoteDownload.h"

#include <QByteArray>
#include <QString>

namespace platform::db {
class Database;
}

namespace desk::updates {

// The database-update loop of the update check. The database's structure changes only
// through the scripts the exchange server hands out, one per number; each script raises
// OPZIONI.AGG_DB itself. From the number stored to the server's newest, one script after the
// other is asked for ("ScaricaAggiornamentiDB|" + AGG_DB + "|"), downloaded with its
// signed manifest, checked (a script manifest of exactly the number AGG_DB + 1), and run;
// statements that fail are skipped, written to the log file with their errors, and counted in the
// completion message.
//
// The loop ends when the number is reached, when a command or a transfer fails, when a
// manifest does not verify or is not the one asked for, and when a script did not raise AGG_DB (it
// would come again and again): the user is told that once, and no later loop of the same check
// fetches that script again.
//
// The announced form shows "E` disponibile su Internet l'aggiornamento del Database di Zelk
// n° N. ..." before each script and "Aggiornamento del Database n° N effettuato!" after it;
// the silent form (before a new program version is installed) shows neither.
class DatabaseUpdater {
public:
    struct Settings {
        QString caption;      // title of the messages: the main window's caption
        QString workFolder;   // where the scripts are downloaded; a private folder
        QString logFile;      // where the skipped statements are written
        QByteArray publicKey; // of the signatures
    };

    DatabaseUpdater(RemoteExchange remote, platform::db::Database &database, Settings settings);

    // AGG_DB of the options row (0 when null).
    static int storedNumber(platform::db::Database &database);

    // Asks the server for its newest number ("LeggiAggiornamentiDB|" + AGG_DB + "|") and runs
    // the loop up to it. Returns whether anything was announced to the user.
    bool run(bool announced);

private:
    bool runScript(int number, const QString &serverFile, bool announced);
    // Appends the skipped statements to the log; empty, or why they could not be written
    // (they then go to the standard error).
    QString logFailures(int number, const QString &failures);

    RemoteExchange m_remote;
    platform::db::Database &m_database;
    Settings m_settings;
    int m_stalledAt = -1;
};

} // namespace desk::updates
