#pragma once

#include "platform/net/MailMessage.h"
#include "platform/net/SmtpSettings.h"

#include <QDateTime>

#include <memory>
#include <stop_token>

namespace platform::net {

class CurlSession;

// One connection to the mail server for a run of messages, over libcurl: connect() opens it
// (greeting, EHLO, STARTTLS when the server offers it, the login when a user is set) and
// checks that the server answers; send() sends each message on that same connection; close()
// (or the destructor) says QUIT. When the server closed an idle connection between two
// messages, the next send() opens a new one. With STARTTLS offered, the login happens only
// after the secure connection is made: the password never travels in the clear to a server
// that can do better, and a certificate that does not check out ends the connection.
//
// Blocking: each call waits until its exchange is over (time-outs in the settings) or `stop`
// is requested, so the windows call it from a worker thread; one thread at a time.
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

    SmtpSettings m_settings;
    std::stop_token m_stop;
    std::unique_ptr<CurlSession> m_session;
    bool m_connected = false;
};

} // namespace platform::net
