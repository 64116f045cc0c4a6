#pragma once

#include "tests/platform/firewall/FakeFirewall.h"
#include "tests/support/TempDir.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tests {

// What a program printed and how it ended.
struct ProgramRun {
    int exitCode = -1;
    QString output;
    QString errorOutput;
};

// Runs `program` and waits for its end (two minutes at most); fails the test when it does
// not end normally.
ProgramRun
runProgram(const QString &program, const QStringList &arguments,
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// The package the build made (the CTest fixture package_make).
QString packageFile();

// A scratch root the package is extracted into and installed in by its own maintainer
// scripts, run with DPKG_ROOT set as dpkg sets it, an agency group that this computer does not
// have (postinst makes it in the root), a data folder of its own and the stand-in firewall
// first on the PATH.
class PackageRoot {
public:
    PackageRoot();

    // dpkg-deb's extraction of the files and the maintainer scripts, over what is there.
    void extract() const;
    // The maintainer script `script` ("postinst", "postrm") with `arguments`.
    ProgramRun runScript(const QString &script, const QStringList &arguments) const;
    // Extracts and runs postinst configure, as dpkg installs the package; with the version
    // configured before, as dpkg upgrades it.
    ProgramRun install(const QString &previousVersion = QString()) const;

    QString path(const QString &inRoot) const { return m_root + inRoot; } // "/opt/zelk/…"
    QString programFolder() const { return path(QStringLiteral("/opt/zelk")); }
    QString dataFolder() const { return m_dir.file(QStringLiteral("dati")); }
    QString scratch(const QString &relative) const { return m_dir.file(relative); }
    QString group() const { return QStringLiteral("zelkprova"); }
    // The group's ACL entry as numeric getfacl shows it ("group:999"), from the root's
    // /etc/group; empty before postinst made the group.
    QString groupEntry() const;
    FakeFirewall &firewall() { return m_firewall; }

    // The environment of the extracted Zelk started offscreen by a seat's user: no lock
    // folder chosen for the engine, temporary and settings folders of the scratch.
    QProcessEnvironment programEnvironment() const;

private:
    TempDir m_dir;
    QString m_root;
    QString m_controlFolder;
    FakeFirewall m_firewall{FakeFirewall::Tools::Firewalld};
};

} // namespace tests
