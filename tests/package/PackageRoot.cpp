/*
 * Runs outside programs for the package tests and keeps a scratch root for the package. runProgram
 * starts a process, waits up to two minutes and keeps its exit code and UTF-8 output. PackageRoot
 * makes its root and control folders inside its temporary folder and writes empty account files
 * there. install calls extract before runScript runs postinst, which then works on the root
 * through DPKG_ROOT. groupEntry reads the group's number back from the root's /etc/group, so it
 * stays empty until postinst has written the group.
 */
#include "tests/package/PackageRoot.h"
#include "tests/package/PackagePaths.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <utility>

namespace tests {

ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    // On a timeout or a crash the run keeps exitCode -1 and empty output; the kill and wait keep
    // the process from outliving the QProcess.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString()
                      << " did not end normally: " << process.errorString().toStdString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errorOutput = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString packageFile()
{
    return QString::fromUtf8(kPackageFile);
}

// m_dir is declared before both folders, so it already exists when their paths are taken from it.
PackageRoot::PackageRoot()
    : m_root(m_dir.file(QStringLiteral("radice"))),
      m_controlFolder(m_dir.file(QStringLiteral("controllo")))
{
    // The system's account files of the root: groupadd writes the agency group there.
    for (const char *name : {"group", "gshadow", "passwd", "shadow"})
        writeFile(path(QStringLiteral("/etc/%1").arg(QLatin1String(name))), QByteArray());
}

void PackageRoot::extract() const
{
    // -x unpacks the files into the root, -e the control files and scripts; a failed ASSERT only
    // returns from extract, and its caller goes on.
    for (const auto &[option, folder] : {std::pair{QStringLiteral("-x"), m_root},
                                         std::pair{QStringLiteral("-e"), m_controlFolder}}) {
        const ProgramRun run =
            runProgram(QStringLiteral("dpkg-deb"), {option, packageFile(), folder});
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    }
}

ProgramRun PackageRoot::runScript(const QString &script, const QStringList &arguments) const
{
    // The system folders are appended, so the firewall environment's own PATH entries are searched
    // first.
    QProcessEnvironment environment = m_firewall.environment();
    // The stand-ins first, then the system's tools the script uses.
    environment.insert(QStringLiteral("PATH"),
                       environment.value(QStringLiteral("PATH")) +
                           QStringLiteral(":/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:"
                                          "/sbin:/bin"));
    environment.insert(QStringLiteral("DPKG_ROOT"), m_root);
    environment.insert(QStringLiteral("ZELK_AGENCY_GROUP"), group());
    environment.insert(QStringLiteral("ZELK_DATA_DIR"), dataFolder());
    return runProgram(QDir(m_controlFolder).filePath(script), arguments, environment);
}

ProgramRun PackageRoot::install(const QString &previousVersion) const
{
    extract();
    QStringList arguments{QStringLiteral("configure")};
    // dpkg passes the configured version on an upgrade, so a given version makes postinst see an
    // upgrade.
    if (!previousVersion.isEmpty())
        arguments << previousVersion;
    return runScript(QStringLiteral("postinst"), arguments);
}

QString PackageRoot::groupEntry() const
{
    for (const QByteArray &line : readFile(path(QStringLiteral("/etc/group"))).split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        // A line "zelkprova:x:999:" splits into name, password and number, giving "group:999".
        if (fields.size() >= 3 && fields.at(0) == group().toUtf8())
            return QStringLiteral("group:") + QString::fromUtf8(fields.at(2));
    }
    return QString();
}

QProcessEnvironment PackageRoot::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FIREBIRD_LOCK"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), m_dir.file(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.file(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.file(QStringLiteral("data")));
    environment.insert(QStringLiteral("ZELK_DATA_DIR"), dataFolder());
    // The folder is made here because the engine's lock files are expected beneath TMPDIR.
    QDir().mkpath(environment.value(QStringLiteral("TMPDIR")));
    return environment;
}

} // namespace tests
