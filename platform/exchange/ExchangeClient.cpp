/*
 * Carries out one request and reply with the portal server over a TCP socket that is reused
 * between calls, blocking the caller in nested event loops. exchange(), receiveFile() and
 * sendFile() build the command and pass run() a body function. run() refuses overlapping calls,
 * encodes the line, reconnects when the endpoint differs, and turns Failure, CompressionError and
 * Cancelled into a Result. The readyRead handler moves incoming bytes into m_buffer, which
 * readLine() and readBytes() consume through waitUntil(), bounded by a per-wait time-out and
 * m_deadline. During a file body, beginTransfer() and noteProgress() move the deadline only as
 * bytes actually move. cancel() quits the innermost loop, and runLoop() turns that into Cancelled.
 */
#include "platform/exchange/ExchangeClient.h"

#include "platform/exchange/ExchangeWire.h"
#include "platform/exchange/FileCompression.h"
#include "platform/exchange/PortalCommand.h"
#include "platform/text/Cp1252.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTimer>

#include <stdexcept>

namespace platform::exchange {

namespace {

// A file piece in one write, and how much may wait in the socket's buffer before the next.
constexpr qint64 kSendChunk = 64 * 1024;
// sendFrom reads the next chunk only once fewer than this many bytes are pending, so at most about
// 1 MiB plus one 64 KiB chunk sits in the socket's buffer.
constexpr qint64 kSendBacklog = 1024 * 1024;

// An exchange that cannot go on. `keepsConnection`: nothing went over the wire yet, so the
// connection is as good as before.
class Failure : public std::runtime_error {
public:
    // By default a failure makes run() drop the connection, since the stream may be partway
    // through a reply.
    explicit Failure(const QString &message, bool keepsConnection = false)
        : std::runtime_error(message.toStdString()), m_keepsConnection(keepsConnection)
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
    bool keepsConnection() const { return m_keepsConnection; }

private:
    bool m_keepsConnection = false;
};

// The user broke the call off (ExchangeClient::cancel()).
class Cancelled {};

// Used for failures found before anything was written to the socket.
Failure localFailure(const QString &message)
{
    return Failure(message, true);
}

// Common socket errors get their own messages; any other error uses Qt's own text.
QString socketReason(const QTcpSocket &socket)
{
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("connessione rifiutata dal server");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("connessione chiusa dal server");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("server non trovato");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("tempo di attesa scaduto");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("errore di rete");
    case QAbstractSocket::UnknownSocketError:
        return QStringLiteral("connessione chiusa");
    default:
        return socket.errorString();
    }
}

QString timeoutReason(const QString &what, int timeoutMs)
{
    return QStringLiteral("tempo di attesa %1 scaduto (%2 ms)").arg(what).arg(timeoutMs);
}

// An event loop that ends at once: the application is quitting, and every loop of the thread
// with it.
QString quittingReason()
{
    return QStringLiteral("collegamento interrotto alla chiusura del programma");
}

// The quota is shown in whole KiB, so a quota of 5000 bytes reads as 4.
QString slowTransferReason(qint64 quota, int timeoutMs)
{
    return QStringLiteral("tempo massimo della chiamata scaduto: il file si trasferisce a meno di "
                          "%1 KiB ogni %2 ms")
        .arg(quota / 1024)
        .arg(timeoutMs);
}

// QTemporaryFile replaces the X's with random characters; an empty folder falls back to the system
// temporary directory.
QString temporaryTemplate(const QString &folder)
{
    const QString base = folder.isEmpty() ? QDir::tempPath() : folder;
    return QDir(base).filePath(QStringLiteral("~XXXXXX.tmp"));
}

// A call refused before anything reaches the server.
ExchangeClient::Result refused(const QString &error)
{
    ExchangeClient::Result result;
    result.error = error;
    return result;
}

} // namespace

ExchangeClient::ExchangeClient(quint16 scrambleKey, QObject *parent)
    : QObject(parent), m_scrambleKey(scrambleKey), m_socket(new QTcpSocket(this))
{
    // Bytes move into m_buffer as soon as they arrive, so that none is lost when the server
    // closes the connection right after its reply.
    connect(m_socket, &QIODevice::readyRead, this, &ExchangeClient::drain);
    // Written bytes count toward the quota only while a sending transfer is active, because
    // noteProgress checks the direction.
    connect(m_socket, &QIODevice::bytesWritten, this,
            [this](qint64 bytes) { noteProgress(Direction::Sending, bytes); });
    connect(m_socket, &QAbstractSocket::stateChanged, this, &ExchangeClient::reportState);
}

ExchangeClient::~ExchangeClient()
{
    // Signals are disconnected first, so the stateChanged from abort() cannot reach reportState
    // while the client is being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

bool ExchangeClient::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void ExchangeClient::disconnectFromServer()
{
    // Pending bytes in both directions are thrown away, so nothing stale reaches the next call.
    m_socket->abort();
    m_buffer.clear();
}

void ExchangeClient::cancel()
{
    // Only a running call can be cancelled, and only once.
    if (!m_busy || m_cancelled)
        return;
    m_cancelled = true;
    // If no loop is running at this moment, the next runLoop() sees the flag and throws before it
    // waits.
    if (m_loop)
        m_loop->quit();
}

ExchangeClient::Result ExchangeClient::exchange(const QString &command,
                                                const ExchangeEndpoint &endpoint)
{
    // Only ordinary commands pass here; anything else is refused without contacting the server.
    if (commandKind(command) != CommandKind::Ordinary) {
        return refused(QStringLiteral("i trasferimenti di file hanno una chiamata propria"));
    }
    return run(command, endpoint, [this](const QByteArray &request) { return ordinary(request); });
}

ExchangeClient::Result ExchangeClient::receiveFile(const QString &serverFile,
                                                   const QString &localFile, qint64 maxBytes,
                                                   const ExchangeEndpoint &endpoint)
{
    QString command;
    try {
        // A command field that cannot be encoded is refused before the server is reached.
        command = PortalCommand::riceviFile(serverFile, localFile);
    } catch (const CommandFieldError &error) {
        return refused(error.message());
    }
    // The lambda captures by reference; run() calls it and finishes before this function returns.
    return run(command, endpoint, [&](const QByteArray &request) {
        return receiveInto(serverFile, localFile, maxBytes, request);
    });
}

ExchangeClient::Result ExchangeClient::sendFile(const QString &localFile, const QString &serverFile,
                                                const ExchangeEndpoint &endpoint)
{
    QString command;
    try {
        command = PortalCommand::sendFile(localFile, serverFile);
    } catch (const CommandFieldError &error) {
        return refused(error.message());
    }
    return run(command, endpoint,
               [&](const QByteArray &request) { return sendFrom(localFile, request); });
}

ExchangeClient::Result
ExchangeClient::run(const QString &command, const ExchangeEndpoint &endpoint,
                    const std::function<ExchangeReply(const QByteArray &)> &body)
{
    Result result;
    // A nested event loop can deliver a slot that calls again while waiting; m_busy turns that
    // call away.
    if (m_busy) {
        result.error = QStringLiteral("è già in corso un altro collegamento con il server");
        return result;
    }
    m_busy = true;
    m_cancelled = false;
    // On every way out of run(), exceptions included, the transfer ends and the client becomes
    // free again.
    struct Idle {
        ExchangeClient &client;
        ~Idle()
        {
            client.endTransfer();
            client.m_busy = false;
        }
    } idle{*this};

    // The helpers read the time-out and server name from m_endpoint.
    m_endpoint = endpoint;
    QByteArray line;
    try {
        line = requestLine(command, m_scrambleKey);
    } catch (const text::EncodingError &) {
        // The message would quote the character, which may be part of a password.
        result.error = QStringLiteral("il comando contiene caratteri che non si possono "
                                      "trasmettere (sono ammessi solo quelli dell'alfabeto "
                                      "occidentale)");
        return result;
    }

    // One time-out for the connection, one for the reply, whatever trickles meanwhile.
    m_deadline = QDeadlineTimer(2 * qint64(endpoint.timeoutMs));
    // A connection to the same host and port is reused; any other one is dropped first.
    if (isConnected() && (m_connectedHost != endpoint.host || m_connectedPort != endpoint.port))
        disconnectFromServer();
    if (!isConnected()) {
        try {
            connectTo(endpoint);
        } catch (const Failure &failure) {
            // Aborting drops a half-finished connection attempt.
            m_socket->abort();
            result.outcome = Outcome::ConnectFailed;
            result.error = failure.message();
            return result;
        } catch (const Cancelled &) {
            m_socket->abort();
            return cancelledResult();
        }
    }

    // Bytes left over from an earlier reply are no part of this one.
    m_buffer.clear();
    try {
        result.reply = body(line);
        result.outcome = Outcome::Completed;
    } catch (const Failure &failure) {
        // Failures raised before any byte was written leave the connection usable.
        if (!failure.keepsConnection())
            disconnectFromServer();
        result.reply = ExchangeReply();
        result.error = failure.message();
    } catch (const CompressionError &error) {
        disconnectFromServer();
        result.reply = ExchangeReply();
        result.error = error.message();
    } catch (const Cancelled &) {
        // What the server sends next belongs to no call: the connection goes.
        disconnectFromServer();
        return cancelledResult();
    }
    return result;
}

ExchangeClient::Result ExchangeClient::cancelledResult()
{
    Result result;
    result.outcome = Outcome::Cancelled;
    result.reply.cancelled = true;
    result.error = QStringLiteral("collegamento annullato dall'utente");
    return result;
}

// Design note: a file's body earns its time by the bytes that move, and is never granted time
// for the length it announces. An announced length costs a server nothing: time granted for it
// would let one that announces 512 MiB and then sends a byte every few seconds (each inside
// the per-read time-out) hold a seat for hours. Each stretch of one time-out must move its
// quota; the deadline moves to one time-out from the moment the quota is met, and never
// otherwise. The quota grows with the time-out, so the minimum rate is the same whatever
// time-out Setup.ini gives.
void ExchangeClient::beginTransfer(Direction direction)
{
    m_direction = direction;
    // The quota grows with the time-out. For example, a rate of 2048 B/s with a 15000 ms time-out
    // gives 30720 bytes per stretch; qMax keeps it at 1 or more.
    m_quota = qMax<qint64>(1, kMinimumTransferRate * m_endpoint.timeoutMs / 1000);
    m_earned = 0;
    // This replaces the call's double time-out: the first stretch starts now.
    m_deadline = QDeadlineTimer(m_endpoint.timeoutMs);
}

void ExchangeClient::endTransfer()
{
    m_direction = Direction::None;
}

void ExchangeClient::noteProgress(Direction direction, qint64 bytes)
{
    // Bytes moving the other way, or moving outside a transfer, earn nothing.
    if (direction != m_direction || m_direction == Direction::None)
        return;
    m_earned += bytes;
    // For example, with a quota of 30720 and reads of 16384, the second read brings the total to
    // 32768; the count restarts at 0, dropping the excess, and the deadline moves to one time-out
    // from now.
    if (m_earned >= m_quota) {
        m_earned = 0;
        m_deadline = QDeadlineTimer(m_endpoint.timeoutMs);
    }
}

bool ExchangeClient::runLoop(QEventLoop &loop)
{
    if (m_cancelled)
        throw Cancelled();
    // m_loop is saved and restored so that, with nested waits, cancel() always quits the innermost
    // loop.
    QEventLoop *outer = m_loop;
    m_loop = &loop;
    const int code = loop.exec();
    m_loop = outer;
    if (m_cancelled)
        throw Cancelled();
    // A nonzero code means the loop ended some other way than quit(); callers report that as the
    // program quitting.
    return code == 0;
}

void ExchangeClient::connectTo(const ExchangeEndpoint &endpoint)
{
    m_buffer.clear();
    m_socket->connectToHost(endpoint.host, endpoint.port);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(m_socket, &QAbstractSocket::connected, &loop, &QEventLoop::quit);
    connect(m_socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    timer.start(endpoint.timeoutMs);
    // The loop wakes on connection, on error or on the timer, and the state is checked again each
    // time.
    while (m_socket->state() != QAbstractSocket::ConnectedState &&
           m_socket->state() != QAbstractSocket::UnconnectedState && timer.isActive()) {
        if (!runLoop(loop))
            throw Failure(quittingReason());
    }
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        // run() compares these values to decide whether the next call can reuse the connection.
        m_connectedHost = endpoint.host;
        m_connectedPort = endpoint.port;
        return;
    }
    // Still connecting when the timer ran out means a time-out; otherwise the socket's error
    // explains the failure.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        throw Failure(timeoutReason(QStringLiteral("della connessione"), endpoint.timeoutMs));
    throw Failure(socketReason(*m_socket));
}

ExchangeReply ExchangeClient::ordinary(const QByteArray &request)
{
    send(request);
    QByteArray reply;
    // Lines are read until one ends with kReplyEnd and are joined with CRLF, so a reply of "A"
    // then "B<end>" parses as "A\r\nB<end>".
    for (int lines = 1;; ++lines) {
        const QByteArray line = readLine();
        if (lines == 1 && line.isEmpty())
            throw Failure(QStringLiteral("risposta vuota dal server"));
        if (lines > 1)
            reply += "\r\n";
        reply += line;
        if (line.endsWith(kReplyEnd))
            return parseReply(reply);
        if (lines >= kMaxReplyLines)
            throw Failure(QStringLiteral("risposta del server di oltre %1 righe").arg(lines));
        // The size is checked after the line is added, so the reply can pass the limit by at most
        // one line before this throws.
        if (reply.size() > kMaxReplyBytes) {
            throw Failure(
                QStringLiteral("risposta del server di oltre %1 byte").arg(kMaxReplyBytes));
        }
    }
}

ExchangeReply ExchangeClient::receiveInto(const QString &serverFile, const QString &local,
                                          qint64 maxBytes, const QByteArray &request)
{
    // These checks come before the request is sent and throw localFailure, so the connection is
    // kept.
    if (local.isEmpty())
        throw localFailure(QStringLiteral("manca il nome del file da ricevere"));
    const QString folder = QFileInfo(local).absolutePath();
    if (!QDir().mkpath(folder))
        throw localFailure(QStringLiteral("impossibile creare la cartella «%1»").arg(folder));
    // The compressed body lands in a temporary file, which is removed when this object goes out of
    // scope; decompressFile then writes the result to `local`.
    QTemporaryFile body(temporaryTemplate(m_transferFolder));
    if (!body.open()) {
        throw localFailure(
            QStringLiteral("impossibile creare un file temporaneo: %1").arg(body.errorString()));
    }

    send(request);
    const quint32 length = readLengthPrefix(readBytes(4));
    // zlib's worst case: stored blocks of 5 bytes in 16 KiB, its header and trailer.
    const qint64 maxCompressed = maxBytes + maxBytes / 3000 + 64;
    if (length > maxCompressed) {
        throw Failure(QStringLiteral("il server annuncia per il file «%1» %2 byte, oltre il "
                                     "massimo ammesso di %3")
                          .arg(serverFile)
                          .arg(length)
                          .arg(maxBytes));
    }
    beginTransfer(Direction::Receiving);
    // Bytes that came in the same read as the length are already in the buffer and would otherwise
    // earn nothing.
    noteProgress(Direction::Receiving, m_buffer.size()); // what came with the length
    qint64 remaining = length;
    while (remaining > 0) {
        waitUntil([this] { return !m_buffer.isEmpty(); }, QStringLiteral("del file"));
        // Taking no more than `remaining` leaves any bytes that follow the body in the buffer.
        const qint64 take = qMin<qint64>(remaining, m_buffer.size());
        if (body.write(m_buffer.constData(), take) != take) {
            throw Failure(QStringLiteral("errore di scrittura della copia del file «%1»: %2")
                              .arg(serverFile, body.errorString()));
        }
        m_buffer.remove(0, take);
        remaining -= take;
    }
    // Ending the transfer first means the flush and the decompression are not timed as part of the
    // body.
    endTransfer();
    if (!body.flush()) {
        throw Failure(QStringLiteral("errore di scrittura della copia del file «%1»: %2")
                          .arg(serverFile, body.errorString()));
    }
    decompressFile(body.fileName(), local, maxBytes, serverFile);
    // The "-1" text matches what sendFrom puts in a successful reply.
    return ExchangeReply{0, QStringLiteral("-1")};
}

ExchangeReply ExchangeClient::sendFrom(const QString &local, const QByteArray &request)
{
    // Packed before anything goes over the wire: a file that cannot be read costs the server
    // nothing and leaves the connection as it was.
    QTemporaryFile packed(temporaryTemplate(m_transferFolder));
    if (!packed.open()) {
        throw localFailure(
            QStringLiteral("impossibile creare un file temporaneo: %1").arg(packed.errorString()));
    }
    // The file is closed so that compressFile can write to it by name; the object still removes
    // the file when it goes out of scope.
    packed.close();
    try {
        compressFile(local, packed.fileName());
    } catch (const CompressionError &error) {
        throw localFailure(error.message());
    }
    QFile in(packed.fileName());
    if (!in.open(QIODevice::ReadOnly)) {
        throw localFailure(QStringLiteral("impossibile leggere la copia compressa del file "
                                          "«%1»: %2")
                               .arg(local, in.errorString()));
    }
    // The length prefix holds 32 bits, so a larger compressed file cannot be announced.
    if (in.size() > qint64(0xFFFFFFFFu))
        throw localFailure(QStringLiteral("il file «%1» è troppo grande da inviare").arg(local));

    send(request);
    readLine(); // the server's go-ahead; its content says nothing
    beginTransfer(Direction::Sending);
    // The prefix is sent after beginTransfer, so its own bytes count toward the first stretch.
    send(lengthPrefix(quint32(in.size())));
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kSendChunk);
        // An empty read with no error is the end of the file; the loop test then stops.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            throw Failure(QStringLiteral("errore di lettura della copia compressa del file "
                                         "«%1»: %2")
                              .arg(local, in.errorString()));
        }
        send(chunk);
        waitUntil([this] { return m_socket->bytesToWrite() < kSendBacklog; },
                  QStringLiteral("dell'invio del file"));
    }
    // Everything must reach the operating system before the reply is awaited.
    waitUntil([this] { return m_socket->bytesToWrite() == 0; },
              QStringLiteral("dell'invio del file"));
    endTransfer();
    // The stretch deadline is replaced by one full time-out for the server's closing line.
    m_deadline = QDeadlineTimer(m_endpoint.timeoutMs);
    ExchangeReply reply = parseReply(readLine());
    if (reply.succeeded())
        reply.text = QStringLiteral("-1");
    return reply;
}

void ExchangeClient::send(const QByteArray &bytes)
{
    // write() only queues the bytes; a short count means the socket refused them, and the actual
    // sending happens in the event loops.
    if (m_socket->write(bytes) != bytes.size())
        throw Failure(socketReason(*m_socket));
}

QByteArray ExchangeClient::readLine()
{
    qsizetype end = -1;
    waitUntil(
        [&] {
            end = m_buffer.indexOf('\n');
            // Waiting stops at a newline, or once the buffer holds more than a maximal line plus
            // its CR, which can no longer form a valid line.
            return end >= 0 || m_buffer.size() > kMaxReplyLine + 1;
        },
        QStringLiteral("della risposta"));
    QByteArray line = m_buffer.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    // No newline within the limit, or a line that is too long once its CR is removed, both throw.
    if (end < 0 || line.size() > kMaxReplyLine) {
        throw Failure(QStringLiteral("riga di risposta più lunga di %1 byte").arg(kMaxReplyLine));
    }
    // The newline is removed along with the line, so the next read starts at the following line.
    m_buffer.remove(0, end + 1);
    return line;
}

QByteArray ExchangeClient::readBytes(qsizetype count)
{
    waitUntil([&] { return m_buffer.size() >= count; }, QStringLiteral("della risposta"));
    const QByteArray bytes = m_buffer.left(count);
    m_buffer.remove(0, count);
    return bytes;
}

void ExchangeClient::waitUntil(const std::function<bool()> &ready, const QString &what)
{
    // Readiness is tested before the connection state, so bytes still buffered after the server
    // closes are still consumed.
    while (!ready()) {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            throw Failure(socketReason(*m_socket));
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Whatever moves counts as progress and starts the time-out again.
        connect(m_socket, &QIODevice::readyRead, &loop, &QEventLoop::quit);
        connect(m_socket, &QIODevice::bytesWritten, &loop, &QEventLoop::quit);
        connect(m_socket, &QAbstractSocket::stateChanged, &loop, &QEventLoop::quit);
        connect(m_socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
        const qint64 left = m_deadline.remainingTime();
        const bool deadlineFirst = left < m_endpoint.timeoutMs;
        // The timer runs for the shorter of one time-out and what is left of the deadline. For
        // example, with a 10000 ms time-out and 4000 ms left, it waits 4000 ms and an expiry
        // counts as the call's deadline; with 15000 ms left, it waits 10000 ms.
        timer.start(int(qMax<qint64>(deadlineFirst ? left : m_endpoint.timeoutMs, 0)));
        if (!runLoop(loop))
            throw Failure(quittingReason());
        // The single-shot timer is inactive only when it fired; any other wake-up leaves it
        // running, and the loop starts over with a fresh timer.
        if (!timer.isActive() && !ready()) {
            // In a file's body the deadline is the end of the stretch, never beyond one
            // time-out: whichever timer ran, the stretch did not move its quota.
            if (m_direction != Direction::None)
                throw Failure(slowTransferReason(m_quota, m_endpoint.timeoutMs));
            if (deadlineFirst) {
                throw Failure(QStringLiteral("tempo massimo della chiamata scaduto: il server "
                                             "non ha completato la risposta"));
            }
            throw Failure(timeoutReason(what, m_endpoint.timeoutMs));
        }
    }
}

void ExchangeClient::drain()
{
    const QByteArray bytes = m_socket->readAll();
    // Every read counts toward the receiving quota; noteProgress ignores it outside a receiving
    // transfer.
    m_buffer += bytes;
    noteProgress(Direction::Receiving, bytes.size());
}

void ExchangeClient::reportState(QAbstractSocket::SocketState state)
{
    // The status names the server of the current call, taken from m_endpoint.
    const QString server = m_endpoint.host + QLatin1Char(':') + QString::number(m_endpoint.port);
    switch (state) {
    case QAbstractSocket::HostLookupState:
        emit statusChanged(QStringLiteral("Ricerca dell'indirizzo di %1...").arg(m_endpoint.host));
        break;
    case QAbstractSocket::ConnectingState:
        emit statusChanged(QStringLiteral("Connessione a %1 in corso...").arg(server));
        break;
    case QAbstractSocket::ConnectedState:
        m_wasConnected = true;
        emit statusChanged(QStringLiteral("Connesso a %1.").arg(server));
        break;
    case QAbstractSocket::ClosingState:
        emit statusChanged(QStringLiteral("Disconnessione in corso..."));
        break;
    case QAbstractSocket::UnconnectedState:
        // "Disconnesso." is announced only after a connection had been made, so a failed attempt
        // stays silent.
        if (m_wasConnected)
            emit statusChanged(QStringLiteral("Disconnesso."));
        m_wasConnected = false;
        break;
    default:
        break;
    }
}

} // namespace platform::exchange
