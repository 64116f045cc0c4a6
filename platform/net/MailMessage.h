#pragma once

#include "platform/net/MailAddress.h"

#include <QList>
#include <QString>

namespace platform::net {

// A file sent with a message: read from `path` when the message is composed, named
// `fileName` in the message (the file's own name when empty).
struct MailAttachment {
    QString path;
    QString fileName;
};

// One plain-text message with optional file attachments. The text's lines may end with
// CR LF or LF alone; they go out as CR LF.
struct MailMessage {
    MailAddress from;
    QList<MailAddress> to;
    QList<MailAddress> cc;
    QString subject;
    QString text;
    QList<MailAttachment> attachments;
};

} // namespace platform::net
