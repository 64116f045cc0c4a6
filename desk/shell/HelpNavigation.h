#pragma once

#include <QString>
#include <QUrl>

namespace desk::shell {

// What the help window's browser makes of the browser engine's reports: the address the window
// stands for, when our own page for an unreachable address replaces the engine's, and what a
// page process that died leaves in place of the page. Plain values in, plain values out, with
// no engine: HelpBrowser only hands the engine's reports over and carries the answers out.
//
// Design note. The engine calls the browser's slots from its own stack, and the sanitizer build
// must ignore the engine's own leaks in the processes that run it; a leak of ours in a slot
// would be ignored with them. Kept here, the decisions are tested in a process without the
// engine, where nothing of ours is ignored.
class HelpNavigation {
public:
    // The engine's load report, in our own terms.
    enum class LoadStatus { Started, Succeeded, Stopped, Failed };
    enum class ErrorDomain { None, Internal, Connection, Certificate, Http, Ftp, Dns, HttpStatus };
    struct Load {
        QUrl url;
        LoadStatus status = LoadStatus::Started;
        ErrorDomain domain = ErrorDomain::None;
        int errorCode = 0;
    };
    enum class Action { None, ShowUnreachablePage };

    // The window asks for `url`.
    void open(const QUrl &url);
    // A load report; ShowUnreachablePage when our page for the load's address is due.
    Action loadingChanged(const Load &load);
    // The address the window stands for, given the address the browser shows (empty while none
    // is shown): the page shown, the one being loaded, or the one that could not be reached.
    QUrl address(const QUrl &shown) const;
    // The address asked for last (by the window or by a navigation in the page).
    const QUrl &requested() const { return m_requested; }
    bool showsUnreachablePage() const { return m_unreachable; }

    // Our page for an address that cannot be reached, in Italian, naming the address.
    static QString unreachablePage(const QUrl &url);
    // The Italian message shown in place of the page when its process ended; empty when it
    // ended normally (the window closing).
    static QString pageProcessEnded(bool normalTermination);
    // The hint every message of the help window ends with.
    static QString openInBrowserHint();

private:
    QUrl m_requested;
    bool m_unreachable = false;
};

} // namespace desk::shell
