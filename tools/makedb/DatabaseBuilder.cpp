/*
 * Creates a fresh database in a hidden work folder beside the target, runs the scripts against it
 * one after another through ScriptRunner, and collects every failure with its script's name and
 * starting line. It stops after the first script that reports a failure. Only a run with no
 * failures renames the built file onto the target. Otherwise the work folder and the half-built
 * file in it are removed when `work` goes out of scope, which also happens when BuildStopped or
 * another exception leaves the method. The stop check is handed to ScriptRunner as its progress
 * callback, whose two int arguments it ignores.
 */
#include "DatabaseBuilder.h"

#include "platform/db/Database.h"
#include "platform/db/ScriptRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace tools::makedb {

QList<ScriptError> DatabaseBuilder::build(const QString &target, const QString &user,
                                          const QString &password, const QList<ScriptFile> &scripts,
                                          const std::function<bool()> &stopRequested)
{
    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.absolutePath()))
        throw std::runtime_error("cannot create the folder " +
                                 targetInfo.absolutePath().toStdString());
    // Same folder as the target, so that the final rename stays on one file system.
    QTemporaryDir work(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                       QStringLiteral("-XXXXXX"));
    if (!work.isValid())
        throw std::runtime_error("cannot create a work folder beside " + target.toStdString());
    const QString built = work.filePath(targetInfo.fileName());

    QList<ScriptError> errors;
    {
        // The inner block closes the attachment before the rename, and its objects are also
        // destroyed while BuildStopped unwinds.
        platform::db::Database::create(built, user, password);
        platform::db::Database db;
        db.open({built, user, password});
        const auto checkStop = [&stopRequested](int, int) {
            if (stopRequested && stopRequested())
                throw BuildStopped(); // unwinds through the attachment and the work folder
        };
        for (const ScriptFile &script : scripts) {
            const platform::db::ScriptResult result = platform::db::ScriptRunner::run(
                db, script.text, platform::db::ScriptRunner::OnError::Stop, checkStop);
            for (const platform::db::ScriptFailure &failure : result.failures)
                errors.append(
                    {script.name, failure.statement.line, failure.statement.text, failure.error});
            if (!result.ok())
                break;
        }
        db.close();
    }
    if (!errors.isEmpty())
        return errors; // the work folder and the half-built file go with `work`

    // On POSIX, rename replaces an existing target in one step; if it fails, the exception still
    // removes the work folder.
    if (std::rename(QFile::encodeName(built).constData(),
                    QFile::encodeName(targetInfo.absoluteFilePath()).constData()) != 0)
        throw std::runtime_error("cannot move the database to " + target.toStdString());
    return errors;
}

} // namespace tools::makedb
