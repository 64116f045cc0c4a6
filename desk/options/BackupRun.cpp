#include "desk/options/BackupRun.h"

#include "desk/options/FolderCopy.h"
#include "platform/db/BackupService.h"
#include "platform/db/DbError.h"
#include "platform/filesecurity/Accounts.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace desk::options {

namespace {

constexpr int kReasonsShown = 5;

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
    if (agencyGroup.isEmpty())
        return access;
    const auto group = platform::filesecurity::findGroup(agencyGroup);
    if (group.found) {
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
    int steps = 0;
    for (const BackupJob &job : m_plan.jobs()) {
        if (!job.source.isEmpty())
            steps += FolderCopy::countEntries(job.source);
        if (job.withDatabase)
            ++steps;
    }
    return steps;
}

QStringList BackupRun::runJob(const BackupJob &job, QStringList *leftOvers)
{
    const QString target = m_backupFolder + QLatin1Char('/') + job.targetName;
    QTemporaryDir staging(m_backupFolder + QStringLiteral("/.") + job.targetName +
                          QStringLiteral(".nuova-XXXXXX"));
    if (!staging.isValid())
        return {QStringLiteral("impossibile creare una cartella in %1: %2")
                    .arg(QDir::toNativeSeparators(m_backupFolder), staging.errorString())};

    QSet<QString> excluded;
    if (!m_plan.liveDatabaseFile().isEmpty())
        excluded.insert(m_plan.liveDatabaseFile());
    FolderCopy copy(m_callbacks.stepped, excluded);
    QStringList reasons;
    if (!job.source.isEmpty()) {
        if (copy.copyTree(job.source, staging.path()))
            FolderCopy::keepFolderMode(job.source, staging.path());
        reasons << copy.failures();
    }
    if (job.withDatabase) {
        try {
            platform::db::BackupService::backup(
                m_sources.database, staging.path() + QLatin1Char('/') + m_plan.databaseBackupName(),
                [this](qint64) {
                    if (m_callbacks.stepped)
                        m_callbacks.stepped();
                },
                databaseBackupAccess(m_agencyGroup));
        } catch (const platform::db::DbError &e) {
            reasons << QStringLiteral("backup del database: %1").arg(e.message());
        }
    }
    if (!reasons.isEmpty())
        return reasons;

    QString error;
    QString leftOver;
    if (!FolderCopy::replaceFolder(staging.path(), target, &error, &leftOver))
        return {error};
    staging.setAutoRemove(false);
    if (!leftOver.isEmpty())
        *leftOvers << leftOver;
    return {};
}

BackupRun::Outcome BackupRun::run()
{
    Outcome outcome;
    for (const BackupJob &job : m_plan.jobs()) {
        const QStringList reasons = runJob(job, &outcome.leftOvers);
        if (reasons.isEmpty())
            continue;
        const QString folder = job.source.isEmpty()
                                   ? BackupPlan::databaseFolder(m_sources.database.connectionString)
                                   : job.source;
        outcome.notCopied << summary(folder, reasons);
        if (job.kind == BackupJob::Kind::Photos) {
            if (m_callbacks.photoFolderFailed)
                m_callbacks.photoFolderFailed(folder);
        } else if (m_callbacks.continueAfterFailure && !m_callbacks.continueAfterFailure(folder)) {
            outcome.stopped = true;
            return outcome;
        }
    }
    return outcome;
}

} // namespace desk::options
