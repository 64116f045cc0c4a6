#pragma once

#include "platform/db/Database.h"
#include "tests/support/TempDir.h"

#include <QProcess>
#include <QString>

#include <memory>

namespace tests {

// A private Firebird server for the tests of several seats: the Debian server package's own
// binary, started by this fixture and stopped by it (also when the test process dies), with
// a configuration folder, lock folder, security database and user of its own, listening on a
// free port of 127.0.0.1. The system's Firebird service is neither needed nor touched.
//
// The server holds a copy of a database (by default the one the build ships) in its data
// folder; connectionString() reaches it through the server, as a seat on another machine
// would. Files in the data folder must only be opened through the server: a local path opens
// the file with the embedded engine, which the server does not coordinate with.
//
// Throws std::runtime_error, with what the server and the tools wrote, when the server
// cannot be set up or does not answer.
//
//   tests::FirebirdServer server;
//   platform::db::Database seatA, seatB;
//   seatA.open(server.settings());
//   seatB.open(server.settings());
class FirebirdServer {
public:
    explicit FirebirdServer(const QString &database = defaultDatabase());
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    // The server's copy of the database, as a path on the server's machine.
    const QString &databasePath() const { return m_databasePath; }
    // "localhost/<port>:<path>", by default for databasePath().
    QString connectionString() const { return connectionString(m_databasePath); }
    QString connectionString(const QString &path) const;
    // The connection string with the user and password of the server.
    platform::db::ConnectionSettings settings() const;

    // A path in the server's data folder, for a database a test creates through the server
    // (platform::db::Database::create(server.connectionString(server.dataFile("x.fdb")), ...)).
    QString dataFile(const QString &name) const;

    int port() const { return m_port; }
    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }

    // Stops the server (a shutdown request, then a kill after 15 seconds); the destructor
    // does it when a test has not.
    void stop();
    bool isRunning() const;

    // The build's shipped database.
    static QString defaultDatabase();

private:
    void prepareRoot();
    void createSecurityDatabase();
    bool start();
    QString log() const;

    TempDir m_dir;
    QString m_root;
    QString m_lockFolder;
    QString m_dataFolder;
    QString m_databasePath;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
    int m_port = 0;
    std::unique_ptr<QProcess> m_process;
};

} // namespace tests
