/*
 * Builds a scratch installation and runs the built set-up program on it. The constructor lays out
 * a program folder with a blank in its name. It holds small shell scripts for the main program and
 * the updater and a group-readable database file, beside a server folder holding an fbguard
 * script. The other methods name paths in that layout, write Setup.ini and widen the scratch
 * folder's mode. run() assembles the child's environment from the firewall object's own, starts
 * the program and collects its exit code and both outputs.
 */
#include "tests/setup/AllestorRun.h"

#include "desk/common/ProgramFiles.h"
#include "tests/setup/AllestorPath.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace tests {

namespace {

// Failures are recorded with ADD_FAILURE, not raised, so the caller carries on. The mode is
// applied only after the bytes are written and the file is closed.
void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0)
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.close();
    file.setPermissions(permissions);
}

// Mode 0755: the owner has every right, and the group and others can read and execute, as for an
// installed program.
const QFile::Permissions kProgram = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther;

} // namespace

AllestorRun::AllestorRun(FakeFirewall::Tools tools)
    : m_programFolder(m_dir.file(QStringLiteral("Programma Zelk"))),
      m_serverFolder(m_dir.file(QStringLiteral("server-firebird"))), m_firewall(tools)
{
    // The fbguard script sits in a folder that run() puts on PATH only while m_serverInstalled is
    // true, so setFirebirdServerInstalled decides whether the program finds it.
    QDir().mkpath(m_serverFolder);
    writeFile(m_serverFolder + QStringLiteral("/fbguard"), "#!/bin/sh\n", kProgram);
    QDir().mkpath(m_programFolder);
    const QDir folder(m_programFolder);
    using namespace desk::common;
    writeFile(folder.filePath(QString::fromLatin1(kProgramFileName)), "#!/bin/sh\n", kProgram);
    writeFile(folder.filePath(QString::fromLatin1(kUpdaterFileName)), "#!/bin/sh\n", kProgram);
    // The database gets mode 0640, so before any ACL is added the group can only read it and
    // others get nothing.
    writeFile(folder.filePath(QString::fromLatin1(kDatabaseFileName)), "database",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

QString AllestorRun::mainProgram() const
{
    return QDir(m_programFolder).filePath(QString::fromLatin1(desk::common::kProgramFileName));
}

// Tests index this list, so its order matters: 0 data folder, 1 program folder, 2 database, 3
// photo folder beside the database, 4 updater, 5 main program.
QStringList AllestorRun::rightsTargets() const
{
    const QDir folder(m_programFolder);
    using namespace desk::common;
    return {dataFolder(),
            m_programFolder,
            folder.filePath(QString::fromLatin1(kDatabaseFileName)),
            folder.filePath(QString::fromLatin1(kPhotoFolderName)),
            folder.filePath(QString::fromLatin1(kUpdaterFileName)),
            mainProgram()};
}

void AllestorRun::writeSetupIni(const QByteArray &bytes) const
{
    // Setup.ini is written with mode 0640 and owned by the test's user. Tests then change its
    // mode, or replace it through a seat, to see how the program treats it.
    writeFile(QDir(m_programFolder).filePath(QString::fromLatin1(desk::common::kSetupIniFileName)),
              bytes, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

void AllestorRun::openScratchToOthers() const
{
    // Mode 0755 on the scratch root lets other local users, and so seat processes, pass through
    // into the program and data folders.
    if (!QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther))
        ADD_FAILURE() << "cannot open " << m_dir.path().toStdString();
}

AllestorRun::Result AllestorRun::run(const QStringList &arguments) const
{
    // Entries inserted after this override the firewall object's own. The setEnvironment variables
    // come after the data folder and the group, so they can override those too, and PATH is
    // extended last.
    QProcessEnvironment environment = m_firewall.environment();
    // Without display variables the child sees no graphical session.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("ZELK_DATA_DIR"), dataFolder());
    environment.insert(QStringLiteral("ZELK_AGENCY_GROUP"), m_group);
    for (auto variable = m_environment.cbegin(); variable != m_environment.cend(); ++variable)
        environment.insert(variable.key(), variable.value());
    // The server folder is appended, so a program of the same name earlier on PATH would be found
    // first.
    if (m_serverInstalled)
        environment.insert(QStringLiteral("PATH"), environment.value(QStringLiteral("PATH")) +
                                                       QLatin1Char(':') + m_serverFolder);
    QProcess process;
    process.setProcessEnvironment(environment);
    // With no arguments, the main program's path is the only argument passed.
    process.start(QString::fromUtf8(kAllestorPath),
                  arguments.isEmpty() ? QStringList{mainProgram()} : arguments);
    Result result;
    // Waits up to 120000 ms, two minutes. A timeout or a crash leaves exitCode at -1 and both
    // outputs empty.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "Allestor did not end normally";
        return result;
    }
    result.exitCode = process.exitCode();
    // Both outputs are decoded with the local 8-bit encoding before tests look for the Italian
    // messages in them.
    result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return result;
}

} // namespace tests
