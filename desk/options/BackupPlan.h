#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QString>

namespace desk::options {

// What "Effettua una copia ora" saves: the program's folder, the database and its folder, and
// the photo folder.
struct BackupSources {
    QString programFolder;
    platform::db::ConnectionSettings database;
    QString photoFolder;
};

// One folder of the backup: the local folder copied into the backup folder under targetName,
// with the database's backup (gbak format, "<database name>.fbk") inside when withDatabase.
struct BackupJob {
    enum class Kind { Program, Database, Photos };
    Kind kind = Kind::Program;
    QString source; // empty: the database's folder is not on this machine, only its backup
    QString targetName;
    bool withDatabase = false;
};

// Which folders go where. The database is never copied as a file (a live file copied while
// in use can be unusable): its folder's copy leaves it out and holds its gbak backup instead.
// When the program's folder is the database's folder, it is copied once; the photo folder is
// left out when it lies inside a folder copied already. Two folders with the same name get
// distinct names in the backup ("Zelk", "Zelk_2"), so that one never replaces the other.
class BackupPlan {
public:
    explicit BackupPlan(const BackupSources &sources);

    const QList<BackupJob> &jobs() const { return m_jobs; }
    // The live database file, left out of every copy (empty when it is not on this machine).
    const QString &liveDatabaseFile() const { return m_liveDatabaseFile; }
    // "Zelk.fbk" for ".../Zelk.fdb".
    const QString &databaseBackupName() const { return m_databaseBackupName; }

    // A folder of the plan that the backup folder lies in, is, or contains (empty when none):
    // a copy there would copy itself, or replace what it copies.
    QString clashingSource(const QString &backupFolder) const;

    // The folder of the database name as this machine sees it: the name without a server
    // prefix ("host:" or "host/port:"), up to its last "/" or "\".
    static QString databaseFolder(const QString &connectionString);

private:
    QList<BackupJob> m_jobs;
    QString m_liveDatabaseFile;
    QString m_databaseBackupName;
};

} // namespace desk::options
