/*
 * Works out which folders a backup copies and what the database's backup file is called. The
 * constructor takes the database file from the connection through serviceTargetFor, names its
 * backup after it with ".fbk", and folds the database into the program job when both folders are
 * the same canonical folder. A photo job is added only when the photo folder doesn't lie within
 * any earlier job's source. Target names are kept unique within the plan, and clashingSource finds
 * a source that overlaps a chosen backup folder.
 */
#include "desk/options/BackupPlan.h"

#include "platform/db/BackupService.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace desk::options {

namespace {

// Covers both separators; -1 when there is none.
qsizetype lastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString canonical(const QString &path)
{
    // canonicalFilePath is empty for a path that doesn't exist, and within() returns false for an
    // empty path, so a missing folder never matches or overlaps anything.
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

QString lastName(const QString &folder)
{
    // Trailing separators are dropped but one character is kept: "C:\Foto\" gives "Foto", while
    // "/" stays "/" and gives "", which uniqueName replaces with its fallback.
    QString path = folder;
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path.mid(lastSeparator(path) + 1);
}

// Whether `inner` is `outer` or lies below it (both canonical).
bool within(const QString &inner, const QString &outer)
{
    if (inner.isEmpty() || outer.isEmpty())
        return false;
    // The root contains every path; appending '/' keeps "/a/bc" from counting as below "/a/b".
    if (inner == outer || outer == QLatin1String("/"))
        return true;
    return inner.startsWith(outer + QLatin1Char('/'));
}

QString uniqueName(const QString &wanted, QSet<QString> &used)
{
    const QString base = wanted.isEmpty() ? QStringLiteral("Zelk") : wanted;
    QString name = base;
    // A taken name gets a counter: "Foto", then "Foto_2", "Foto_3".
    for (int n = 2; used.contains(name); ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    used.insert(name);
    return name;
}

} // namespace

QString BackupPlan::databaseFolder(const QString &connectionString)
{
    const QString path = platform::db::serviceTargetFor(connectionString).databasePath;
    const qsizetype at = lastSeparator(path);
    if (at < 0)
        return {};
    // "C:\Data\x.fdb" gives "C:\Data", "/x.fdb" gives "/", and a bare file name gives an empty
    // folder.
    return at == 0 ? path.left(1) : path.left(at);
}

BackupPlan::BackupPlan(const BackupSources &sources)
{
    const QString databasePath =
        platform::db::serviceTargetFor(sources.database.connectionString).databasePath;
    const QString fileName = databasePath.mid(lastSeparator(databasePath) + 1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // "C:\Data\Shop.fdb" gives "Shop.fbk"; with dot > 0 a name such as ".hidden" keeps all of it
    // and becomes ".hidden.fbk".
    m_databaseBackupName = (dot > 0 ? fileName.left(dot) : fileName) + QStringLiteral(".fbk");
    // Only an existing file is recorded, in canonical form.
    if (QFileInfo(databasePath).isFile())
        m_liveDatabaseFile = canonical(databasePath);

    QSet<QString> names;
    const QString program = canonical(sources.programFolder);
    // The program job takes its name first, so the program folder's name is never suffixed.
    BackupJob programJob{BackupJob::Kind::Program, sources.programFolder,
                         uniqueName(lastName(sources.programFolder), names), false};

    const QString databaseFolder = BackupPlan::databaseFolder(sources.database.connectionString);
    const QString database =
        QFileInfo(databaseFolder).isDir() ? canonical(databaseFolder) : QString();
    // One shared folder means one job, marked to include the database.
    if (!database.isEmpty() && database == program) {
        programJob.withDatabase = true;
        m_jobs << programJob;
    } else {
        m_jobs << programJob;
        // When the database folder isn't an existing directory the job is still listed, with an
        // empty source.
        m_jobs << BackupJob{BackupJob::Kind::Database,
                            database.isEmpty() ? QString() : databaseFolder,
                            uniqueName(lastName(databaseFolder), names), true};
    }

    const QString photos = canonical(sources.photoFolder);
    for (const BackupJob &job : std::as_const(m_jobs)) {
        // A photo folder inside any job's source (or equal to it) is already copied, so no job is
        // added; a missing photo folder never matches and falls through.
        if (within(photos, canonical(job.source)))
            return;
    }
    if (!sources.photoFolder.isEmpty())
        m_jobs << BackupJob{BackupJob::Kind::Photos, sources.photoFolder,
                            uniqueName(lastName(sources.photoFolder), names), false};
}

QString BackupPlan::clashingSource(const QString &backupFolder) const
{
    const QString target = canonical(backupFolder);
    for (const BackupJob &job : m_jobs) {
        const QString source = canonical(job.source);
        // Overlap in either direction counts; the source is returned as configured, and an empty
        // result means no clash.
        if (within(target, source) || within(source, target))
            return job.source;
    }
    return {};
}

} // namespace desk::options
