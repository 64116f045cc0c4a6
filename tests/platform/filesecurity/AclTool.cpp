/*
 * Runs the system's getfacl and setfacl through QProcess and reduces getfacl's listing to bare
 * entries, so tests judge ACLs by what those tools show. A tool that fails fails the current test
 * but still returns empty output, so the caller's checks go on.
 */
#include "tests/platform/filesecurity/AclTool.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace tests {

namespace {

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 seconds; a timeout, a crash and a non-zero exit all count as failure.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        // Empty output makes getfacl below return an empty list.
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

QByteArray getfaclRaw(const QString &path)
{
    return run(QStringLiteral("getfacl"), {QStringLiteral("--absolute-names"), path});
}

QStringList getfacl(const QString &path, bool numeric)
{
    // --omit-header drops the comment lines, so only entries remain.
    QStringList arguments{QStringLiteral("--absolute-names"), QStringLiteral("--omit-header")};
    if (numeric)
        arguments << QStringLiteral("--numeric");
    // The path goes last, after any --numeric.
    const QString text = QString::fromLocal8Bit(run(QStringLiteral("getfacl"), arguments << path));
    QStringList entries;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "group:users:rwx\t#effective:r--" keeps only the entry itself.
        entries << line.section(QLatin1Char('\t'), 0, 0).trimmed();
    }
    return entries;
}

void setfacl(const QStringList &arguments)
{
    run(QStringLiteral("setfacl"), arguments);
}

QStringList otherEntries(const QStringList &listing)
{
    QStringList result;
    for (const QString &entry : listing) {
        if (entry.startsWith(QLatin1String("other::")) ||
            entry.startsWith(QLatin1String("default:other::")))
            result << entry;
    }
    return result;
}

bool othersCannotWrite(const QStringList &listing)
{
    const QStringList others = otherEntries(listing);
    // An empty listing counts as false, since nothing proves others lack write. For "other::r-x"
    // the last field is "r-x", which has no w, so the result is true.
    return !others.isEmpty() && std::none_of(others.begin(), others.end(), [](const auto &e) {
        return e.section(QLatin1Char(':'), -1).contains(QLatin1Char('w'));
    });
}

} // namespace tests
