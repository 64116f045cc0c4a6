#pragma once

#include "platform/net/MailMessage.h"

#include <QByteArray>
#include <QDateTime>

namespace platform::net {

// Writes a MailMessage as the bytes of an Internet message (RFC 5322 with MIME): Date, From,
// To, Cc, Subject, Message-ID and MIME-Version headers; the text as UTF-8 in
// quoted-printable; with attachments a multipart/mixed body whose file parts are base64 with
// their MIME type and file name. Names and subjects outside ASCII are written as RFC 2047
// encoded words, and so are those holding "=?" (a reader would decode them as written) or a
// word too long for a line; file names outside ASCII as RFC 2231 parameters. Every header is
// folded (HeaderLine): every line ends with CR LF and is at most 76 characters long, so the
// message passes any mail server unchanged; only an address too long for a line of its own
// (which cannot be broken) makes a longer one.
//
// Throws NetError (Kind::BadMessage, Italian text) when an address is not valid
// (isValidMailAddress), a name or the subject holds a line break or another control
// character, there is no recipient, or an attachment cannot be read. Nothing is half written:
// the whole message is composed before anything is sent.
class MimeComposer {
public:
    // `date` goes into the Date header; `host` ends the Message-ID ("<random@host>").
    static QByteArray compose(const MailMessage &message, const QDateTime &date,
                              const QByteArray &host = QByteArrayLiteral("zelk.localhost"));

    // The checks of compose() without composing; throws as compose() does.
    static void check(const MailMessage &message);

    // A piece, for the tests and the other writers of mail.
    static QByteArray quotedPrintable(const QByteArray &utf8Text);
};

} // namespace platform::net
