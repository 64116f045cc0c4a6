#pragma once

#include "platform/db/Database.h"
#include "platform/files/FileAccess.h"

#include <QString>

#include <functional>

namespace platform::db {

// The Firebird service manager that serves a connection string, and the database's name as
// that server knows it: "host:path" and "host/port:path" name the server's service manager
// ("host:service_mgr"); a local path is served by the embedded engine ("service_mgr").
struct ServiceTarget {
    QString service;
    QString databasePath;
};
ServiceTarget serviceTargetFor(const QString &connectionString);

// Backups in gbak's format, made by the server's own backup service while the database stays
// in use: the copy is consistent (one snapshot), unlike a copy of the live file. The server
// streams the backup back to this process, so the file is written here even when the
// database lies on another machine. A backup is restored with "gbak -c".
//
// GUI thread or any other, but one call at a time per thread; nothing here talks to the user.
class BackupService {
public:
    // Called after each block received, with the bytes written so far; a caller on the GUI
    // thread lets pending events run here.
    using Progress = std::function<void(qint64 bytesWritten)>;

    // Writes the backup of the database that `settings` names (its user and password log in
    // to the service) to targetFile. The file appears only when the backup is complete: on
    // any error an older file of that name is left as it was, and DbError is thrown with
    // Firebird's message or an Italian one for the file. The backup holds every record of the
    // agency: it gets `access` before its first byte (its owner only unless a group is given),
    // and a symbolic link at targetFile is refused.
    static void backup(const ConnectionSettings &settings, const QString &targetFile,
                       const Progress &progress = {},
                       const platform::files::FileAccess &access = {});
};

} // namespace platform::db
