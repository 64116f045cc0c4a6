#pragma once

#include <QString>

namespace platform::net {

// A mailbox: an address and, optionally, the name shown with it.
struct MailAddress {
    QString name;
    QString address;

    // The mailbox as a reader sees it in a header: the bare address when there is no name
    // or the name is the address itself (letter case aside); otherwise the name, in double
    // quotes when it holds characters that the mail standard (RFC 5322) allows only quoted,
    // followed by the address in angle brackets. Non-ASCII names stay as they are (the
    // composer encodes them for the wire).
    QString headerText() const;
};

// Whether `address` may be used as an address of a message or of the mail client: one "@"
// with a non-empty local part and a domain of dot-separated labels (letters, digits,
// hyphens); no blanks, commas, control characters anywhere (a final line feed included),
// quotes, brackets or the characters that mean something in a mailto link ("?", "&", "%",
// "#", "/"); not starting with "-" (the mail client would take it for an option). Stricter
// than the standard on purpose: the addresses come from what users typed, and one that fails
// here is refused, never repaired.
bool isValidMailAddress(const QString &address);

// Whether a subject or a display name may go into a header: no CR, LF or other control
// character, C1 controls included (they would start a header of their own).
bool isValidHeaderText(const QString &text);

} // namespace platform::net
