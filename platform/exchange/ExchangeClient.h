#pragma once

#include "platform/exchange/ExchangeEndpoint.h"
#include "platform/exchange/ExchangeReply.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <functional>

class QTcpSocket;

namespace platform::exchange {

// The client of the exchange server: one TCP connection, opened by the first exchange that
// finds none and kept open between exchanges; a failed exchange closes it, and the next one
// connects anew (there is no retry within an exchange). The wire is ExchangeWire.h's.
//
// exchange() returns when the exchange is over, but runs the calling thread's event loop
// while it waits, so that windows keep painting: the caller keeps the user from starting
// other work meanwhile (the desk shows an application-modal wait window). A call made from
// inside a running one is refused. Every wait for the server (the connection, a line of a
// reply, a piece of a file) ends after the endpoint's time-out without progress, and a whole
// call ends at its deadline however the server trickles: two time-outs from its start (one
// for the connection, one for the reply), and for a file in addition the time its length
// takes at kMinimumTransferRate. A reply is at most kMaxReplyBytes in kMaxReplyLines lines.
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
    };

    struct Result {
        Outcome outcome = Outcome::Failed;
        ExchangeReply reply;
        QString error; // why it failed, in Italian, without the command's fields
    };

    // The bounds a hostile server meets (above).
    static constexpr qsizetype kMaxReplyBytes = qsizetype(1) << 20;
    static constexpr int kMaxReplyLines = 4096;
    static constexpr qint64 kMinimumTransferRate = 16 * 1024; // bytes per second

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

signals:
    // The connection's state as a text for the connection log ("Connessione a ... in corso",
    // "Connesso a ...", "Disconnesso" ...).
    void statusChanged(const QString &status);

private:
    // Runs one call of `command`: `body` sends its request line and reads the reply.
    Result run(const QString &command, const ExchangeEndpoint &endpoint,
               const std::function<ExchangeReply(const QByteArray &request)> &body);
    void connectTo(const ExchangeEndpoint &endpoint);
    ExchangeReply ordinary(const QByteArray &request);
    ExchangeReply receiveInto(const QString &serverFile, const QString &localFile, qint64 maxBytes,
                              const QByteArray &request);
    ExchangeReply sendFrom(const QString &localFile, const QByteArray &request);
    // Moves the call's deadline on by the time `bytes` take at kMinimumTransferRate.
    void allowTransfer(qint64 bytes);

    void send(const QByteArray &bytes);
    QByteArray readLine();
    QByteArray readBytes(qsizetype count);
    // Runs the event loop until `ready` holds; throws when the connection closes first or
    // nothing moves within the time-out. `what` names the wait in the time-out's message.
    void waitUntil(const std::function<bool()> &ready, const QString &what);
    void drain();
    void reportState(QAbstractSocket::SocketState state);

    quint16 m_scrambleKey = 0;
    QString m_transferFolder;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_buffer; // bytes read from the socket and not yet used
    ExchangeEndpoint m_endpoint;
    QDeadlineTimer m_deadline; // of the running call
    QString m_connectedHost;
    quint16 m_connectedPort = 0;
    bool m_busy = false;
    bool m_wasConnected = false;
};

} // namespace platform::exchange
