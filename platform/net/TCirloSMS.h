#pragma once

#include "platform/net/HttpOptions.h"
#include "platform/net/TSmsResponse.h"

#include <QString>

#include <optional>
#include <stop_token>

namespace platform::net {

// The client of the SMS provider's HTTP gateway: each operation is one POST of a
// multipart/form-data body to baseAddress + "/cgi/cirlosms_gw.php", fields in the gateway's
// order, and its reply page is read by parseGatewayReply().
//
//   SendSms      CMD 1: CMD, UID, PWD, VCODE, MITT, DEST, DATE, TIME, MSG, TEST
//   GetCredit    CMD 2: CMD, UID, PWD, VCODE
//   GetMessages  CMD 3: CMD, UID, PWD, APP (then CMD 5 when messages came)
//   AckMessages  CMD 5: CMD, UID, PWD, VCODE
//
// One encoding both ways, the gateway's code page Windows-1252 (platform/text's codec): every
// field sent (text, password, sender ...) and the reply page. A value the code page cannot
// carry fails the operation before anything is sent. No operation throws for a failed
// exchange: the response keeps code "00" and ErrorText says "Error: " + why (no connection,
// time-out, an HTTP error status, an unreadable reply, a text the gateway cannot carry);
// notReached tells a gateway that could not be reached at all.
// Blocking: the windows call it from a worker thread; a copy may be used on another thread.
class TCirloSMS {
public:
    // baseAddress: scheme and host (and port), e.g. "http://gateway.example"; a build
    // setting in the program.
    explicit TCirloSMS(QString baseAddress, HttpOptions options = defaultOptions());

    static HttpOptions defaultOptions();

    QString CirloUser;
    QString CirloPwd;
    QString CirloVAPCODE;
    bool CirloTestMode = false;

    const QString &baseAddress() const { return m_baseAddress; }

    // With no message: an empty response (empty code), nothing sent.
    TSmsResponse sendSms(const std::optional<TSms> &message, std::stop_token stop = {}) const;
    // The credit when the reply code is "01", else -1. Only asks for the credit: messages
    // waiting at the gateway stay there.
    int getCredit(std::stop_token stop = {}) const;
    // The credit query's reply as parsed, for a caller that tells "no credit" from a failed
    // query: with code "01" its Value is the credit.
    TSmsResponse creditReply(std::stop_token stop = {}) const;
    // The messages received by the account; when some came, they are acknowledged (CMD 5) and
    // a failed acknowledgement leaves "Warning: Ack to server error." in ErrorText.
    TSmsResponse getMessages(std::stop_token stop = {}) const;
    TSmsResponse ackMessages(std::stop_token stop = {}) const;

    // The client identification sent as APP: 12 characters naming the program and version.
    static QString getAppId();

private:
    TSmsResponse post(const QList<std::pair<const char *, QString>> &fields, std::stop_token stop,
                      bool *messagesRead = nullptr) const;

    QString m_baseAddress;
    HttpOptions m_options;
};

} // namespace platform::net
