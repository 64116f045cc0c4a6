#pragma once

#include "platform/net/MailMessage.h"
#include "platform/net/SmtpSettings.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <stop_token>

namespace platform::net {

class CurlSession;

// One connection to the mail server for a run of messages, over libcurl: connect() opens it
// (greeting, EHLO, STARTTLS when the server offers it, the login when a user is set) and
// checks that the server answers; send() sends each message on that same connection; close()
// (or the destructor) says QUIT. When the server closed an idle connection between two
// messages, the next send() opens a new one. With a user name set the connection must be
// secure (smtps on 465, or STARTTLS) before the login: a server that does not offer STARTTLS
// is refused (Insecure) with nothing sent, and a certificate that does not check out ends the
// connection. Without a user name, STARTTLS is used whenever the server offers it.
//
// Blocking: each call waits until its exchange is over or `stop` is requested (within about a
// second), so the windows call it from a worker thread; one thread at a time. Every wait of an
// exchange, the server's answer to each command included, is bounded by the exchange
// time-out of the settings; the opening of the connection by the connect time-out. A failed
// exchange closes the connection at once, without QUIT, so a failure holds the caller no
// longer than the time-out it names.
// Failures throw NetError with an Italian text: refused or failed connection, a secure
// connection that fails, a refused login (LoginRefused), a refused sender, recipient or
// message (MailRefused), a message that must not be sent (BadMessage, nothing sent).
class SmtpSession {
public:
    explicit SmtpSession(SmtpSettings settings, std::stop_token stop = {});
    ~SmtpSession();
    SmtpSession(const SmtpSession &) = delete;
    SmtpSession &operator=(const SmtpSession &) = delete;

    void connect();
    bool isConnected() const { return m_connected; }
    // The message is composed first (MimeComposer; its errors leave the connection as it
    // was); the envelope is the From address and every To and Cc address.
    void send(const MailMessage &message, const QDateTime &date = QDateTime::currentDateTime());
    void close() noexcept;

    // The connection test of the options and of the sending windows: connect, then close.
    // Throws as connect().
    static void test(const SmtpSettings &settings, std::stop_token stop = {});

private:
    void perform(const char *what);
    // Closes the connection without QUIT (after a failure: a stalled server would hold the
    // goodbye for the whole exchange time-out again).
    void abandon() noexcept;
    QString refusalReply(int curlCode) const;

    SmtpSettings m_settings;
    std::stop_token m_stop;
    std::unique_ptr<CurlSession> m_session;
    bool m_connected = false;
    QString m_lastReply; // the server's last reply line of the current exchange
};

} // namespace platform::net
