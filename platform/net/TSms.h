#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace platform::net {

// One SMS of the gateway: to send (sender shown on the phone, one number or several separated
// by commas, text, when to send: invalid means at once) or received (the sender's number,
// the text and the time the gateway reports; no destination).
struct TSms {
    QString Sender;
    QString Destination;
    QString Text;
    QDateTime SendTime;
};

using TSmsList = QList<TSms>;

} // namespace platform::net
