/*
 * Carries out one backup plan, job by job. run() hands each job to runJob, which copies the job's
 * folder into a hidden staging folder inside the backup folder and adds the database's gbak backup
 * there when the job asks. Only when no reason was collected does the staging folder take the
 * target's place through FolderCopy::replaceFolder. When the copy or the swap fails but the
 * database backup was made, keepDatabaseBackup moves that one file into the target on its own.
 * run() turns each failed job into one summary line and asks the callbacks whether to go on;
 * steps() gives the progress total for the same jobs.
 */
#include "desk/options/BackupRun.h"

#include "desk/options/FolderCopy.h"
#include "platform/db/BackupService.h"
#include "platform/db/DbError.h"
#include "platform/filesecurity/Accounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace desk::options {

namespace {

constexpr int kReasonsShown = 5;

// Lists at most kReasonsShown reasons after the folder. For example, 8 reasons give the first 5,
// then "e altri 3 elementi", all joined by "; " inside the parentheses.
QString summary(const QString &folder, const QStringList &reasons)
{
    QStringList shown = reasons.mid(0, kReasonsShown);
    if (reasons.size() > kReasonsShown)
        shown << QStringLiteral("e altri %1 elementi").arg(reasons.size() - kReasonsShown);
    return QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(folder),
                                         shown.join(QStringLiteral("; ")));
}

// The database's backup holds every record of the agency, and the folder it goes to may be
// open to all: the owner reads and writes it, the agency's group (when there is one) reads.
platform::files::FileAccess databaseBackupAccess(const QString &agencyGroup)
{
    platform::files::FileAccess access;
    // With no group named, the default FileAccess is returned untouched; the same holds when the
    // group is not found.
    if (agencyGroup.isEmpty())
        return access;
    const auto group = platform::filesecurity::findGroup(agencyGroup);
    if (group.found) {
        // 0640: the owner reads and writes, the group only reads, others get nothing.
        access.mode = 0640;
        access.groupId = group.id;
    }
    return access;
}

} // namespace

BackupRun::BackupRun(const BackupSources &sources, const QString &backupFolder, Callbacks callbacks,
                     QString agencyGroup)
    : m_sources(sources), m_backupFolder(backupFolder), m_callbacks(std::move(callbacks)),
      m_agencyGroup(std::move(agencyGroup)), m_plan(sources)
{
}

int BackupRun::steps() const
{
    // Each job counts the entries of its local folder, if it has one, plus one step for its
    // database backup. A job whose database folder is not on this machine counts only that one
    // step.
    int steps = 0;
    for (const BackupJob &job : m_plan.jobs()) {
        if (!job.source.isEmpty())
            steps += FolderCopy::countEntries(job.source);
        if (job.withDatabase)
            ++steps;
    }
    return steps;
}

bool BackupRun::keepDatabaseBackup(const BackupJob &job, const QString &made, const QString &target,
                                   QString *error) const
{
    const QFileInfo folder(target);
    // A link is refused even when it leads to a folder, so the backup file is put only into a real
    // folder at that name.
    if (folder.isSymLink() || (folder.exists() && !folder.isDir())) {
        *error = QStringLiteral("%1 non è una cartella").arg(QDir::toNativeSeparators(target));
        return false;
    }
    if (!folder.exists()) {
        // mkdir makes only the last level, so the backup folder must already exist.
        if (!QDir().mkdir(target)) {
            *error = QStringLiteral("impossibile creare la cartella %1")
                         .arg(QDir::toNativeSeparators(target));
            return false;
        }
        // As the whole folder's copy would be: its source's mode narrowed, else the owner's.
        if (job.source.isEmpty())
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        else
            FolderCopy::keepFolderMode(job.source, target);
    }
    // Same file system as the work folder beside it: the older backup is replaced in one step.
    const QString kept = target + QLatin1Char('/') + m_plan.databaseBackupName();
    // std::rename replaces an existing older backup in one call, where QFile::rename would refuse
    // an existing destination.
    if (std::rename(QFile::encodeName(made).constData(), QFile::encodeName(kept).constData()) !=
        0) {
        *error = QStringLiteral("impossibile mettere il backup del database in %1: %2")
                     .arg(QDir::toNativeSeparators(target),
                          QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

QStringList BackupRun::runJob(const BackupJob &job, Outcome *outcome)
{
    const QString target = m_backupFolder + QLatin1Char('/') + job.targetName;
    // For targetName "Zelk" this creates "<backup folder>/.Zelk.nuova-XXXXXX", with the X's filled
    // in by QTemporaryDir. Because it sits beside the target, the later rename stays on one file
    // system. It is deleted on return unless auto-removal is turned off.
    QTemporaryDir staging(m_backupFolder + QStringLiteral("/.") + job.targetName +
                          QStringLiteral(".nuova-XXXXXX"));
    if (!staging.isValid())
        return {QStringLiteral("impossibile creare una cartella in %1: %2")
                    .arg(QDir::toNativeSeparators(m_backupFolder), staging.errorString())};

    // The live database file is left out of every folder copy; its content reaches the backup only
    // through the gbak backup below.
    QSet<QString> excluded;
    if (!m_plan.liveDatabaseFile().isEmpty())
        excluded.insert(m_plan.liveDatabaseFile());
    FolderCopy copy(m_callbacks.stepped, excluded);
    QStringList reasons;
    if (!job.source.isEmpty()) {
        if (copy.copyTree(job.source, staging.path()))
            FolderCopy::keepFolderMode(job.source, staging.path());
        // Entries this user may not read go to the outcome, not to the reasons, so they do not
        // stop the swap.
        reasons << copy.failures();
        outcome->unreadable << copy.unreadable();
    }
    bool databaseSaved = false;
    const QString databaseBackup = staging.path() + QLatin1Char('/') + m_plan.databaseBackupName();
    if (job.withDatabase) {
        try {
            platform::db::BackupService::backup(
                m_sources.database, databaseBackup,
                [this](qint64) {
                    if (m_callbacks.stepped)
                        m_callbacks.stepped();
                },
                databaseBackupAccess(m_agencyGroup));
            databaseSaved = true;
        } catch (const platform::db::DbError &e) {
            reasons << QStringLiteral("backup del database: %1").arg(e.message());
        }
    }
    QString error;
    QString leftOver;
    // The short-circuit means a job that already has reasons never touches the older copy; its
    // staging folder is then removed on return.
    if (reasons.isEmpty() && FolderCopy::replaceFolder(staging.path(), target, &error, &leftOver)) {
        // The staging folder now is the target, so QTemporaryDir must not remove anything when it
        // goes out of scope.
        staging.setAutoRemove(false);
        if (!leftOver.isEmpty())
            outcome->leftOvers << leftOver;
        return {};
    }
    // Only a failed swap reaches here with no reasons, so its error becomes the reason.
    if (reasons.isEmpty())
        reasons << error;
    // The agency's records matter most: their new backup stays although the rest of the
    // folder could not be copied whole.
    if (databaseSaved) {
        // This must run before return, while the staging folder with the new backup still exists.
        // The target is the older copy that replaceFolder put back, or a folder made now.
        if (keepDatabaseBackup(job, databaseBackup, target, &error))
            outcome->databaseBackupsKept << QDir::toNativeSeparators(target + QLatin1Char('/') +
                                                                     m_plan.databaseBackupName());
        else
            reasons << error;
    }
    return reasons;
}

BackupRun::Outcome BackupRun::run()
{
    Outcome outcome;
    for (const BackupJob &job : m_plan.jobs()) {
        const QStringList reasons = runJob(job, &outcome);
        if (reasons.isEmpty())
            continue;
        // A job with no local source is reported by the folder taken from the database's
        // connection string.
        const QString folder = job.source.isEmpty()
                                   ? BackupPlan::databaseFolder(m_sources.database.connectionString)
                                   : job.source;
        outcome.notCopied << summary(folder, reasons);
        // A failure of the photo folder never ends the run. For the other folders, the run goes on
        // when continueAfterFailure is unset or returns true.
        if (job.kind == BackupJob::Kind::Photos) {
            if (m_callbacks.photoFolderFailed)
                m_callbacks.photoFolderFailed(folder);
        } else if (m_callbacks.continueAfterFailure && !m_callbacks.continueAfterFailure(folder)) {
            // Jobs after this one are not started.
            outcome.stopped = true;
            return outcome;
        }
    }
    return outcome;
}

} // namespace desk::options
