#pragma once

#include "desk/options/BackupPlan.h"

#include <QStringList>

#include <functional>

namespace desk::options {

// One run of "Effettua una copia ora" into an existing backup folder, folder by folder as the
// plan gives them. Each folder is copied into a new folder beside its place in the backup
// folder and takes that place only when all of it was copied, so a failed run leaves the
// backup made before as it was. The database is saved by the server's backup service, and its
// backup is kept whatever the copy of its folder does: when that copy fails, the new backup
// still takes the place of the older one inside the copy made before (or a folder of its own).
// Files this user may not read (another user's, or root's alone) are not copied and are
// listed, which fails nothing.
//
// What the window asks and shows comes through the callbacks; the run itself never talks to
// the user.
class BackupRun {
public:
    struct Callbacks {
        // The program's or the database's folder could not be copied: true goes on with the
        // next folder, false ends the run.
        std::function<bool(const QString &folder)> continueAfterFailure;
        // The photo folder could not be copied.
        std::function<void(const QString &folder)> photoFolderFailed;
        // After each entry copied and each block of the database's backup.
        std::function<void()> stepped;
    };

    struct Outcome {
        bool stopped = false;   // ended by the user after a failure
        QStringList notCopied;  // one line per folder that was not copied, with the reasons
        QStringList leftOvers;  // older copies moved aside that could not be deleted
        QStringList unreadable; // files and folders passed over: this user may not read them
        // Backups of the database put in place although the copy of their folder failed.
        QStringList databaseBackupsKept;
    };

    // agencyGroup: the agency's group, which the database's backup is given read access for
    // when this user may hand the file to it; empty, unknown or refused: the backup is its
    // owner's only.
    BackupRun(const BackupSources &sources, const QString &backupFolder, Callbacks callbacks,
              QString agencyGroup = {});

    const BackupPlan &plan() const { return m_plan; }
    // The steps the run will make (entries to copy and one per database backup).
    int steps() const;

    Outcome run();

private:
    // Empty when the job's folder is in place; else the reasons why not. What else there is
    // to tell goes into *outcome.
    QStringList runJob(const BackupJob &job, Outcome *outcome);
    // Moves the database's backup `made` into the job's `target` folder (made when missing),
    // replacing an older backup there. False with *error set when it cannot.
    bool keepDatabaseBackup(const BackupJob &job, const QString &made, const QString &target,
                            QString *error) const;

    BackupSources m_sources;
    QString m_backupFolder;
    Callbacks m_callbacks;
    QString m_agencyGroup;
    BackupPlan m_plan;
};

} // namespace desk::options
