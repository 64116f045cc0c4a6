#pragma once

#include "desk/updates/ConnectionLog.h"
#include "platform/exchange/ExchangeClient.h"
#include "platform/exchange/ExchangeReply.h"

#include <QObject>
#include <QString>

#include <functional>

namespace desk::updates {

// The program's one way to the exchange server (the main window's RemoteTransaction): the
// update check, the portal publication and import and the support request send their
// commands through it, by MainWindowServices::remoteTransaction().
//
// Each call reads host, port and time-out from Setup.ini anew ([Connessione] Host, Port,
// TimeOut; 5000 ms instead while the short time-out mode is on), shows the network wait
// window (the one open, or one of its own for the call), and writes the connection log:
// "<command> in corso...", then "<command> completata", or "Impossibile connettersi
// (errore ...)"; a broken exchange puts "<command> non riuscita (errore ...)" in the status
// text only, and one the user broke off ("Annulla" on the wait window) "<command> annullata
// dall'utente", its reply saying cancelled. Once "Annulla" has been pressed, every call behind
// that wait window is refused at once as cancelled, so that a run of exchanges ends. The
// client's connection states go to the log as well. The log and the status
// name the command, never its fields.
//
// A call made while another runs (from a timer, say, while the first waits for the server)
// gets -1 at once. GUI thread only.
class ExchangeLink : public QObject {
    Q_OBJECT

public:
    // The time-out of every connect and read in the short time-out mode.
    static constexpr int kShortTimeoutMs = 5000;

    // `programFolder` holds Setup.ini; `scrambleKey` is the build's.
    ExchangeLink(const QString &programFolder, quint16 scrambleKey, QObject *parent = nullptr);

    // An ordinary command («LoginAgenzia|...|»); a file transfer's command is refused.
    platform::exchange::ExchangeReply remoteTransaction(const QString &command);
    // "RiceviFile" of `serverFile` into `localFile` (at most `maxBytes`) and "SendFile" of
    // `localFile` to `serverFile`: the local file is always the caller's own, never taken
    // from a text the server had a hand in (ExchangeClient.h).
    platform::exchange::ExchangeReply receiveFile(const QString &serverFile,
                                                  const QString &localFile, qint64 maxBytes);
    platform::exchange::ExchangeReply sendFile(const QString &localFile, const QString &serverFile);
    // Why the last call's exchange failed, as the connection log says it; empty when the
    // server answered (whatever its reply's code).
    const QString &lastFailure() const { return m_lastFailure; }

    // AppendConnectionLog: the status text and a line of the log.
    void appendConnectionLog(const QString &text) { m_log.append(text); }
    ConnectionLog &log() { return m_log; }
    const ConnectionLog &log() const { return m_log; }

    bool shortTimeoutMode() const { return m_shortTimeoutMode; }
    void setShortTimeoutMode(bool on) { m_shortTimeoutMode = on; }

    platform::exchange::ExchangeClient &client() { return m_client; }

private:
    platform::exchange::ExchangeReply
    call(const QString &name, const std::function<platform::exchange::ExchangeClient::Result(
                                  const platform::exchange::ExchangeEndpoint &)> &exchange);

    QString m_programFolder;
    ConnectionLog m_log;
    platform::exchange::ExchangeClient m_client;
    bool m_shortTimeoutMode = false;
    bool m_busy = false;
    QString m_lastFailure;
};

// The short time-out mode for one stretch of work (the check at the start), off again at its
// end whatever happens.
class ShortTimeoutScope {
public:
    explicit ShortTimeoutScope(ExchangeLink &link) : m_link(link), m_was(link.shortTimeoutMode())
    {
        m_link.setShortTimeoutMode(true);
    }
    ~ShortTimeoutScope() { m_link.setShortTimeoutMode(m_was); }
    ShortTimeoutScope(const ShortTimeoutScope &) = delete;
    ShortTimeoutScope &operator=(const ShortTimeoutScope &) = delete;

private:
    ExchangeLink &m_link;
    bool m_was = false;
};

} // namespace desk::updates
