#pragma once

#include "platform/exchange/ExchangeEndpoint.h"
#include "platform/exchange/ExchangeReply.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <functional>

class QEventLoop;
class QTcpSocket;

namespace platform::exchange {

// The client of the exchange server: one TCP connection, opened by the first exchange that
// finds none and kept open between exchanges; a failed exchange closes it, and the next one
// connects anew (there is no retry within an exchange). The wire is ExchangeWire.h's.
//
// exchange() returns when the exchange is over, but runs the calling thread's event loop
// while it waits, so that windows keep painting: the caller keeps the user from starting
// other work meanwhile (the desk shows an application-modal wait window). A call made from
// inside a running one is refused; cancel(), called from that event loop (the wait window's
// "Annulla"), breaks the running call off at once.
//
// Deadlines (T is the endpoint's time-out). Every wait for the server (the connection, a line
// of a reply, a piece of a file) ends after T without progress. The connection, the request
// and the reply up to a file's body (an ordinary reply, the length of a received file, the
// go-ahead of a sent one) have two T from the call's start, however the server trickles. A
// file's body then earns its time by the bytes that move, never by the length announced:
// each stretch of T must move at least kMinimumTransferRate × T bytes, or the call ends at
// the end of that stretch. So a server that announces a file of any length and then trickles
// is cut off at most 3 T after the call began (15 s at the 5-second time-out of the start-up
// check), while a link that keeps up the minimum rate carries a file of any size (the
// program's 512 MiB in about nine hours at 16 KiB/s, and the user may break it off). After a
// sent file's last byte has left, its final reply has T. A reply is at most kMaxReplyBytes in
// kMaxReplyLines lines.
//
// File transfers: receiveFile() receives a server file into a local file (its folder is made
// when missing), sendFile() sends a local file; the command texts ("RiceviFile|server
// file|local file|", "SendFile|local file|server file|") are PortalCommand's, which refuses a
// name that would shift the fields, and exchange() refuses them, so that the local file is
// always the caller's own argument and never read back out of a text. Both reply code 0 and
// text "-1" when done; a sent file whose final reply from the server has another code gives
// that code and text. The compressed copy of a file on its way lies in the transfer folder
// (a private folder of the user) and is removed afterwards; a received file takes the place
// of the old one only when it is complete, intact and within its cap, so a failed transfer
// leaves the old file as it was and no new file behind.
//
// One thread: the one that made the client.
class ExchangeClient : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        Completed,     // the server answered; the reply's code tells how the command went
        ConnectFailed, // no connection could be made
        Failed,        // the exchange broke off; the connection is closed
        Cancelled,     // broken off by cancel(); the connection is closed, nothing written
    };

    struct Result {
        Outcome outcome = Outcome::Failed;
        ExchangeReply reply;
        QString error; // why it failed, in Italian, without the command's fields
    };

    // The bounds a hostile server meets (above).
    static constexpr qsizetype kMaxReplyBytes = qsizetype(1) << 20;
    static constexpr int kMaxReplyLines = 4096;
    // The least a file's body must move, in bytes per second, measured over each time-out.
    static constexpr qint64 kMinimumTransferRate = 16 * 1024;

    explicit ExchangeClient(quint16 scrambleKey, QObject *parent = nullptr);
    ~ExchangeClient() override;

    void setTransferFolder(const QString &folder) { m_transferFolder = folder; }

    // An ordinary command; a file transfer's command is refused (use the calls below).
    Result exchange(const QString &command, const ExchangeEndpoint &endpoint);
    // "RiceviFile" of `serverFile` into `localFile`, which receives at most `maxBytes`
    // (inflated; a longer file is refused and nothing is written).
    Result receiveFile(const QString &serverFile, const QString &localFile, qint64 maxBytes,
                       const ExchangeEndpoint &endpoint);
    // "SendFile" of `localFile` to `serverFile`.
    Result sendFile(const QString &localFile, const QString &serverFile,
                    const ExchangeEndpoint &endpoint);

    bool isConnected() const;
    bool isBusy() const { return m_busy; }
    void disconnectFromServer();

    // Breaks the running call off: it returns at once with Outcome::Cancelled (its reply says
    // cancelled), the connection is closed, and a file being received is not written. Without
    // a running call it does nothing. The client's own thread only (a slot of its event loop).
    void cancel();

signals:
    // The connection's state as a text for the connection log ("Connessione a ... in corso",
    // "Connesso a ...", "Disconnesso" ...).
    void statusChanged(const QString &status);

private:
    // Runs one call of `command`: `body` sends its request line and reads the reply.
    Result run(const QString &command, const ExchangeEndpoint &endpoint,
               const std::function<ExchangeReply(const QByteArray &request)> &body);
    static Result cancelledResult();
    void connectTo(const ExchangeEndpoint &endpoint);
    ExchangeReply ordinary(const QByteArray &request);
    ExchangeReply receiveInto(const QString &serverFile, const QString &localFile, qint64 maxBytes,
                              const QByteArray &request);
    ExchangeReply sendFrom(const QString &localFile, const QByteArray &request);
    // A file's body starts or ends moving: while it moves, the deadline is the end of the
    // current stretch of one time-out, moved on each time the stretch's quota has moved.
    enum class Direction { None, Receiving, Sending };
    void beginTransfer(Direction direction);
    void endTransfer();
    void noteProgress(Direction direction, qint64 bytes);

    void send(const QByteArray &bytes);
    QByteArray readLine();
    QByteArray readBytes(qsizetype count);
    // Runs the event loop until `ready` holds; throws when the connection closes first or
    // nothing moves within the time-out. `what` names the wait in the time-out's message.
    void waitUntil(const std::function<bool()> &ready, const QString &what);
    // Runs `loop` as the one cancel() quits; false when it ended for the application's quit.
    bool runLoop(QEventLoop &loop);
    void drain();
    void reportState(QAbstractSocket::SocketState state);

    quint16 m_scrambleKey = 0;
    QString m_transferFolder;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_buffer; // bytes read from the socket and not yet used
    ExchangeEndpoint m_endpoint;
    QDeadlineTimer m_deadline; // of the running call
    Direction m_direction = Direction::None;
    qint64 m_quota = 0;           // bytes each stretch of one time-out must move
    qint64 m_earned = 0;          // bytes moved in the current stretch
    QEventLoop *m_loop = nullptr; // the wait under way
    bool m_cancelled = false;
    QString m_connectedHost;
    quint16 m_connectedPort = 0;
    bool m_busy = false;
    bool m_wasConnected = false;
};

} // namespace platform::exchange
