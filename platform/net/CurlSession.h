#pragma once

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace platform::net {

// One libcurl transfer with the settings every client of this layer shares, and the one
// mapping of libcurl's failures to NetError. Internal to platform/net: HttpClient (and the
// mail and upload clients) set their own options on handle() and call perform().
//
// Shared settings: the address is sent byte for byte as given; no proxy, whatever the
// environment says; only the protocols named; no signals (safe on worker threads); the two
// time-outs; the transfer stops at once when `stop` is requested: the request shuts down the
// session's sockets, which ends any wait of libcurl's, also those where it calls no progress
// callback (the mail server's answer to the end of a message, its QUIT). One session per
// transfer, on one thread; the stop may come from any thread.
class CurlSession {
public:
    CurlSession(const QByteArray &url, const char *protocols,
                std::chrono::milliseconds connectTimeout, std::chrono::milliseconds totalTimeout,
                std::stop_token stop = {});
    ~CurlSession();
    CurlSession(const CurlSession &) = delete;
    CurlSession &operator=(const CurlSession &) = delete;

    CURL *handle() const { return m_curl; }

    // Runs the transfer; throws NetError when it fails. May be called again on the same
    // handle: libcurl then reuses the connection when it is still open.
    void perform();
    // Runs the transfer and returns libcurl's result, for clients that tell some failures
    // apart themselves (errorText() then holds libcurl's detail) before calling fail().
    CURLcode tryPerform();
    [[noreturn]] void fail(CURLcode code) const;
    QString errorText() const { return QString::fromLocal8Bit(m_errorText); }

    // A write callback that refuses the data because the reply is too large calls this before
    // returning 0, so that perform() reports the size rather than a write failure.
    void refuseTooLarge(qint64 limit) { m_tooLargeLimit = limit; }

    // Shuts the session's connection down, so that nothing more is said on it: the cleanup
    // then closes it without the protocol's goodbye (an SMTP QUIT, which libcurl would await
    // for as long as the exchange's time-out). For a connection whose peer is in an unknown
    // state after a failure.
    void abandonConnection() noexcept { shutDownSockets(); }

    // "host:port" (or just the host) for the messages.
    QString server() const { return m_server; }

private:
    static int onProgress(void *session, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static curl_socket_t openSocket(void *session, curlsocktype, curl_sockaddr *address);
    static int closeSocket(void *session, curl_socket_t socket);
    void shutDownSockets() noexcept;
    bool wasConnected() const;
    QString protocolName() const; // "HTTP", "SMTP"

    CURL *m_curl = nullptr;
    QString m_server;
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_totalTimeout;
    std::stop_token m_stop;
    qint64 m_tooLargeLimit = -1;
    char m_errorText[CURL_ERROR_SIZE] = {};
    std::mutex m_socketLock;              // guards m_sockets: the stop comes from another thread
    std::vector<curl_socket_t> m_sockets; // the sockets libcurl has open for this handle
    std::optional<std::stop_callback<std::function<void()>>> m_onStop;
};

} // namespace platform::net
