#pragma once

#include <QString>

#include <chrono>

namespace platform::net {

// How to reach the agency's mail server.
struct SmtpSettings {
    QString host;
    int port = 25; // 465 means TLS from the first byte (smtps); any other port plain SMTP
                   // with STARTTLS: required when a user is set, else used when offered
    // No login when empty. The password never appears in a message or a log, and never
    // goes over a connection that is not secure.
    QString user;
    QString password;
    // Certificates the server's is checked against; empty: the system's.
    QString caFile;
    std::chrono::milliseconds connectTimeout{30000};
    // For each exchange (the connection with its greeting and login, or one message), and for
    // every single wait for the server's answer within it.
    std::chrono::milliseconds exchangeTimeout{120000};
};

} // namespace platform::net
