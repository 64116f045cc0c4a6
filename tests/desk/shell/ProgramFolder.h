#pragma once

#include "tests/platform/net/MapServicePeer.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace tests {

// A program folder of its own for one test, as the installation lays it out: Setup.ini and,
// when asked, a fresh copy of the shipped database. It also gives the test a data folder of
// its own (ZELK_DATA_DIR) and a settings store of its own (QSettings' user scope), so nothing
// outside the temporary folder is read or written.
class ProgramFolder {
public:
    ProgramFolder();

    const QString &path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.file(name); }
    QString dataFolder() const { return m_dir.file(QStringLiteral("data")); }
    QString settingsFolder() const { return m_dir.file(QStringLiteral("config")); }

    // Writes Setup.ini byte for byte.
    void writeSetupIni(const QByteArray &bytes) const;
    // Copies the shipped database to `name` in the program folder and writes a Setup.ini
    // naming it relatively, as the installation does, and naming as exchange server a port of
    // 127.0.0.1 that refuses connections (the update check at the first showing of the main
    // window then fails at once). Returns the database's full path.
    QString installDatabase(const QString &name = QStringLiteral("Zelk.fdb")) const;
    // Writes Setup.ini again, naming the database `name` as installDatabase() does, followed
    // by `connection`: a fake exchange server's [Connessione] section, or nothing for no
    // server at all.
    void writeSetupIniWith(const QByteArray &connection,
                           const QString &name = QStringLiteral("Zelk.fdb")) const;
    // Sets a column of the options row in the installed database.
    void setOption(const QString &column, const QVariant &value) const;

private:
    TempDir m_dir;
    ClosedPort m_exchangePort;
};

} // namespace tests
