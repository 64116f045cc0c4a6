#pragma once

#include "desk/shell/HelpNavigation.h"

#include <QUrl>
#include <QWidget>

class QLabel;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace desk::shell {

// The embedded browser of the help window, made so that it never takes the program down:
//  - as root it runs without the browser engine's sandbox, which refuses root and would end
//    the whole process (the engine's documented switch, QTWEBENGINE_DISABLE_SANDBOX);
//  - when the engine cannot run here (its helper program or resources missing), or its page
//    process dies, it shows an Italian message in place of the page and the program goes on;
//  - when a page cannot be reached (offline, name not found), it shows an Italian page of its
//    own ("Pagina non raggiungibile") instead of the engine's English one, and still knows the
//    address that failed, for "Apri in Browser".
// What it does with the engine's reports is decided by HelpNavigation, without the engine.
class HelpBrowser : public QWidget {
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr);

    void open(const QUrl &url);
    // The address the window stands for: the page shown, the one being loaded, or the one that
    // could not be reached.
    QUrl address() const;

    // The browser, or null when the engine cannot run here.
    QWebEngineView *view() const { return m_view; }
    // The Italian message shown in place of the browser, or empty while the browser shows.
    QString problem() const;
    // True while the page of our own for an unreachable address is shown.
    bool showsUnreachablePage() const { return m_navigation.showsUnreachablePage(); }

    // Why the browser engine cannot start in this process, in Italian; empty when it can.
    // Looks where the engine itself looks (QTWEBENGINEPROCESS_PATH and the Qt folders).
    static QString engineProblem();
    // Lets the engine start for this user (root: no sandbox). Before the first browser exists.
    static void prepareEngine();

private:
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void showProblem(const QString &text);

    QWebEngineView *m_view = nullptr;
    QLabel *m_message = nullptr;
    HelpNavigation m_navigation;
};

} // namespace desk::shell
