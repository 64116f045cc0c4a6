#pragma once

#include <QString>
#include <QStringList>

namespace platform::net {

// What the default mail client opens its compose window with. The user writes and sends the
// message there; the program learns nothing of what happens next.
struct MailDraft {
    QStringList to; // bare addresses (the mail client shows no display names)
    QString subject;
    QString body;
};

// Hands a draft to the user's default mail client through xdg-email (xdg-utils), started
// with an argument list and never through a shell: "--utf8", then "--subject" and "--body"
// when not empty, "--bcc" and an address for each blind copy, then one argument per address
// of the draft. Every address is checked with
// isValidMailAddress() first, so no typed text can become an option of xdg-email or a field
// of the mailto link it builds.
//
// The program is found on the PATH (the tests put a recording stand-in first there).
class MailClientLauncher {
public:
    explicit MailClientLauncher(QString program = QStringLiteral("xdg-email"));

    // The arguments the draft is handed over with; `bcc` are blind copies (recipients who must
    // not see each other's addresses). Throws NetError (Kind::BadMessage) naming the first
    // address that is not valid, or when there is none (neither in the draft nor in `bcc`).
    static QStringList arguments(const MailDraft &draft, const QStringList &bcc = {});

    // Starts the mail client and waits for xdg-email's exit status, which comes once the
    // draft is handed over (at most kHandOverDeadlineMs: a mail client that keeps it waiting
    // longer has the draft open, and is left running). Throws NetError (BadMessage as above;
    // Other with an Italian text when the program cannot be started or ends with a status
    // other than 0, e.g. 3 when no mail program is set up). Blocks the calling thread: the
    // windows run it off the GUI thread (a mail client may keep xdg-email waiting until its
    // window closes). A process left running frees itself in the application's event loop.
    void compose(const MailDraft &draft, const QStringList &bcc = {}) const;

    static constexpr int kStartDeadlineMs = 5000;
    static constexpr int kHandOverDeadlineMs = 15000;

private:
    QString m_program;
};

} // namespace platform::net
