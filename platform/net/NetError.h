#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace platform::net {

// A network exchange that failed. what() is the Italian text for the user (UTF-8); it names
// the server (host and port) but never the rest of the address, which may hold what the user
// typed.
class NetError : public std::runtime_error {
public:
    enum class Kind {
        Refused,      // nobody listens on that port
        Unreachable,  // no route, or the connection could not be made for another reason
        HostUnknown,  // the name does not resolve
        Timeout,      // no connection or no complete reply within the time allowed
        HttpStatus,   // the server answered with a status the caller does not accept
        TooLarge,     // the reply is larger than the caller allows
        Cancelled,    // the caller asked to stop
        BadAddress,   // the address is malformed or not http(s)
        Insecure,     // the secure connection could not be made or its certificate is not valid
        LoginRefused, // the server refused the user name or the password
        MailRefused,  // the mail server refused the sender, a recipient or the message
        BadMessage,   // a message that must not be sent (a header field or address not valid)
        Other,
    };

    NetError(Kind kind, const QString &message, int httpStatus = 0, QByteArray body = {});

    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }
    // For HttpStatus: the status and the body the server sent with it.
    int httpStatus() const { return m_httpStatus; }
    const QByteArray &body() const { return m_body; }

private:
    Kind m_kind;
    int m_httpStatus = 0;
    QByteArray m_body;
};

} // namespace platform::net
