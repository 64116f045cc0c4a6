/*
 * Runs a private Firebird server process for a test, with its own root folder, lock folder, data
 * folder, security database and password inside a temporary folder. The constructor must run its
 * steps in order. prepareRoot() builds the root from the installed one, the database is copied
 * into the data folder, createSecurityDatabase() runs isql against that root to make the security
 * database and its user, and start() launches the server on a fresh port until it answers.
 * createSecurityDatabase() and start() both rewrite firebird.conf in the shared root, each with
 * the settings its own program needs. stop() ends the process and runs again from the destructor.
 */
#include "FirebirdServer.h"

#include "tests/support/SupportPaths.h"
#include "tests/support/TestDatabase.h"

#include <firebird/Interface.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tests {

namespace {

// Each attempt picks a new port, so a port taken between freePort() and the server's bind costs
// only one attempt.
constexpr int kStartAttempts = 3;
// How long start() waits, in milliseconds, for the server to take connections, and to open the
// database when there is one.
constexpr int kAnswerTimeoutMs = 30000;
// stop() waits this long twice: once after the shutdown request and once more after the kill.
constexpr int kStopTimeoutMs = 15000;

// Every failure of the fixture goes through here, so tests see one exception type with a
// "FirebirdServer: " prefix.
[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(("FirebirdServer: " + what).toStdString());
}

// A port of 127.0.0.1 that nothing listens on right now (the system picks it).
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        fail(QStringLiteral("no socket for a free port"));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port at bind, and getsockname reads back which one it
    // chose; the socket is closed at once, so the port is free at this moment but not reserved.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    const bool ok = ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                    ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0;
    ::close(s);
    if (!ok)
        fail(QStringLiteral("no free port on 127.0.0.1"));
    return ntohs(address.sin_port);
}

bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

QString randomPassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    for (int i = 0; i < 20; ++i)
        password +=
            QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return password;
}

// Wraps text as an SQL string literal, doubling each quote inside: O'Brien becomes 'O''Brien'.
QString sqlString(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The folder the client library takes its own configuration from: the installed engine's
// root, whose plugins, character sets and messages the private server uses as they are.
QString systemRoot()
{
    Firebird::IConfigManager *config = Firebird::fb_get_master_interface()->getConfigManager();
    return QString::fromLocal8Bit(config->getRootDirectory());
}

} // namespace

FirebirdServer::FirebirdServer(const QString &database)
    : m_root(m_dir.file(QStringLiteral("root"))), m_lockFolder(m_dir.file(QStringLiteral("lock"))),
      m_dataFolder(m_dir.file(QStringLiteral("data"))), m_password(randomPassword())
{
    // Checked first, so a machine without the server program fails with the install hint before
    // any folder is made.
    if (!QFileInfo(QString::fromUtf8(kFirebirdServer)).isExecutable())
        fail(QStringLiteral("the server program %1 is missing: scripts/bootstrap installs the "
                            "package firebird3.0-server")
                 .arg(QString::fromUtf8(kFirebirdServer)));
    for (const QString &folder : {m_root, m_lockFolder, m_dataFolder}) {
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("cannot create %1").arg(folder));
    }
    // The root must exist before isql or the server runs, since both are pointed at it through the
    // FIREBIRD variable.
    prepareRoot();
    if (!database.isEmpty()) {
        // Only the file name is kept, so /some/where/shop.fdb becomes <data folder>/shop.fdb,
        // inside the folder the server's DatabaseAccess allows.
        m_databasePath = dataFile(QFileInfo(database).fileName());
        if (!QFile::copy(database, m_databasePath))
            fail(QStringLiteral("cannot copy %1 into the server's folder").arg(database));
        // Owner read and write only, so the copy is writable even when the source file was
        // read-only.
        QFile::setPermissions(m_databasePath, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Made before the server starts, because start()'s configuration names this security database
    // and the server's user must already exist in it.
    createSecurityDatabase();
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        if (start())
            return;
    }
    // log() holds what the last started process wrote, since its channels are merged.
    fail(QStringLiteral("the server did not start:\n%1").arg(log()));
}

FirebirdServer::~FirebirdServer()
{
    stop();
}

QString FirebirdServer::defaultDatabase()
{
    return TestDatabase::shippedDatabasePath();
}

QString FirebirdServer::connectionString(const QString &path) const
{
    // With port 3051 and the path /tmp/t/data/db.fdb this gives
    // "localhost/3051:/tmp/t/data/db.fdb".
    return QStringLiteral("localhost/%1:%2").arg(m_port).arg(path);
}

platform::db::ConnectionSettings FirebirdServer::settings() const
{
    return {connectionString(), m_user, m_password};
}

QString FirebirdServer::dataFile(const QString &name) const
{
    return m_dataFolder + QLatin1Char('/') + name;
}

void FirebirdServer::prepareRoot()
{
    // The installed root with our own firebird.conf and databases.conf in place of its own.
    const QString installed = systemRoot();
    const QStringList own{QStringLiteral("firebird.conf"), QStringLiteral("databases.conf")};
    const QFileInfoList entries =
        QDir(installed).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    if (entries.isEmpty())
        fail(QStringLiteral("the Firebird root %1 is empty").arg(installed));
    for (const QFileInfo &entry : entries) {
        const QString target = m_root + QLatin1Char('/') + entry.fileName();
        // This fixture writes these two files itself, so linking them would bring back the
        // installed configuration.
        if (own.contains(entry.fileName()))
            continue;
        if (entry.fileName() == QLatin1String("intl")) {
            // The engine loads the character sets (WIN1252 among them) only from a real file
            // under its root, not through a link: copied.
            QDir().mkpath(target);
            const QFileInfoList files = QDir(entry.absoluteFilePath()).entryInfoList(QDir::Files);
            for (const QFileInfo &file : files) {
                if (!QFile::copy(file.absoluteFilePath(),
                                 target + QLatin1Char('/') + file.fileName()))
                    fail(QStringLiteral("cannot copy %1").arg(file.absoluteFilePath()));
            }
            continue;
        }
        // Every other entry is a symbolic link to the installed one, so plugins and messages are
        // used in place without copying.
        if (!QFile::link(entry.absoluteFilePath(), target))
            fail(QStringLiteral("cannot link %1").arg(entry.absoluteFilePath()));
    }
    // An empty databases.conf defines no aliases, so databases are reached by full path only.
    writeFile(m_root + QStringLiteral("/databases.conf"), QByteArray());
}

void FirebirdServer::createSecurityDatabase()
{
    // The embedded engine of isql, with the server's configuration, makes the security
    // database and its one user; the server is not running yet.
    const QString security = m_dir.file(QStringLiteral("security3.fdb"));
    // A minimal configuration for isql alone; start() overwrites it with the server's full one.
    writeFile(m_root + QStringLiteral("/firebird.conf"),
              QStringLiteral("SecurityDatabase = %1\nUserManager = Srp\n").arg(security).toUtf8());
    QProcess isql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), m_root);
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), m_lockFolder);
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    isql.setProcessEnvironment(environment);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -q keeps isql quiet and -b stops it at the first error, so a failed statement shows up in
    // the exit code checked below.
    isql.start(QString::fromUtf8(kFirebirdIsql), {QStringLiteral("-q"), QStringLiteral("-b")});
    const QString sql = QStringLiteral("create database %1 user %2;\n"
                                       "create user %2 password %3 using plugin Srp;\n"
                                       "commit;\n")
                            .arg(sqlString(security), m_user, sqlString(m_password));
    isql.write(sql.toUtf8());
    isql.closeWriteChannel();
    // The file must exist as well, since the check does not rely on the exit status alone.
    if (!isql.waitForFinished(60000) || isql.exitStatus() != QProcess::NormalExit ||
        isql.exitCode() != 0 || !QFileInfo::exists(security)) {
        fail(QStringLiteral("cannot create the security database:\n%1")
                 .arg(QString::fromLocal8Bit(isql.readAll())));
    }
}

bool FirebirdServer::start()
{
    // A new port for each attempt, written into firebird.conf and passed to the server with -p.
    m_port = freePort();
    const QString security = m_dir.file(QStringLiteral("security3.fdb"));
    // arg(m_port) fills %1, and the second arg() fills %2 and %3 with the security database and
    // the data folder. DatabaseAccess lets the server open databases only in that folder, which is
    // why dataFile() exists.
    writeFile(m_root + QStringLiteral("/firebird.conf"),
              QStringLiteral("RemoteServicePort = %1\n"
                             "RemoteBindAddress = 127.0.0.1\n"
                             "ServerMode = Super\n"
                             "SecurityDatabase = %2\n"
                             "AuthServer = Srp256, Srp\n"
                             "UserManager = Srp\n"
                             "DatabaseAccess = Restrict %3\n"
                             "UdfAccess = None\n")
                  .arg(m_port)
                  .arg(security, m_dataFolder)
                  .toUtf8());

    // Replaces the process object of any earlier attempt.
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), m_root);
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), m_lockFolder);
    environment.remove(QStringLiteral("ISC_USER"));
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setWorkingDirectory(m_dir.path());
    // A test that dies takes its server with it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process->start(QString::fromUtf8(kFirebirdServer),
                     {QStringLiteral("-p"), QString::number(m_port)});
    // A false return sends the constructor on to its next attempt.
    if (!m_process->waitForStarted(10000))
        return false;

    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    // Polled about every 100 ms until the deadline. Success needs the port to accept and, when a
    // database was copied, a real connection to it, because the listener can accept before the
    // database opens.
    while (!deadline.hasExpired()) {
        if (m_process->state() != QProcess::Running)
            return false; // the port was taken meanwhile, or the server refused to start
        if (accepts(m_port)) {
            if (m_databasePath.isEmpty())
                return true;
            try {
                // The probe connection closes at the end of this scope; an exception from open()
                // means not ready yet, and the loop goes on.
                platform::db::Database probe;
                probe.open(settings());
                return true;
            } catch (const std::exception &) {
                // still starting up
            }
        }
        // Serves as a 100 ms pause that ends early if the server exits, which the next turn then
        // sees.
        m_process->waitForFinished(100);
    }
    // The server is stopped on timeout so the next attempt starts with no process running.
    stop();
    return false;
}

bool FirebirdServer::isRunning() const
{
    // Starting counts as running, so stop() also ends a process that never finished starting.
    return m_process && m_process->state() != QProcess::NotRunning;
}

void FirebirdServer::stop()
{
    if (!isRunning())
        return;
    // terminate() sends SIGTERM, the shutdown request; kill() sends SIGKILL when the server has
    // not ended within 15 seconds.
    m_process->terminate();
    if (!m_process->waitForFinished(kStopTimeoutMs)) {
        m_process->kill();
        m_process->waitForFinished(kStopTimeoutMs);
    }
}

QString FirebirdServer::log() const
{
    // Empty when no process was ever made.
    return m_process ? QString::fromLocal8Bit(m_process->readAll()) : QString();
}

} // namespace tests
