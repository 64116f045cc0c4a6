#pragma once

#include "platform/net/MailClientLauncher.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace desk::clients {

// One client of the client search, as the e-mail and SMS actions read it.
struct ClientContact {
    QString descr;
    QString email;
    QString phones[3]; // TELEFONO1 to TELEFONO3
    int smsPhone = 0;  // TEL_X_SMS: which phone takes SMS (1 to 3), other values none
};

// The recipients of the client search's "Invia EMail" and "Invia SMS": which clients can be
// written to, and the draft handed to the default mail client.
//  - E-mail: a client with an e-mail address that is a valid plain address; a non-empty
//    address that is not valid is skipped and counted.
//  - SMS: the phone TEL_X_SMS names (1 to 3) when it holds a digit; as an e-mail address
//    to the SMS domain (route 0) or as the gateway's international number (route 1); other
//    clients are skipped (not counted: they have no SMS phone).
// Writing to all clients shown puts them in Bcc, the agency's own address (when valid) in To,
// so that no client sees another's address; one client goes in To.
class ClientRecipients {
public:
    enum class Kind { Email, SmsByMail, SmsByGateway };

    ClientRecipients(Kind kind, QString smsDomain = {});

    void add(const ClientContact &client);

    const QStringList &addresses() const { return m_addresses; }
    int invalidCount() const { return m_invalid; }
    bool isEmpty() const { return m_addresses.isEmpty(); }

    // What the mail client gets (Email and SmsByMail): the draft's To and the blind copies.
    struct Handover {
        platform::net::MailDraft draft;
        QStringList bcc;
    };
    Handover handover(bool allShown, const QString &agencyEmail) const;

private:
    Kind m_kind;
    QString m_smsDomain;
    QStringList m_addresses;
    int m_invalid = 0;
};

} // namespace desk::clients
