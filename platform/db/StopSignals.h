#pragma once

#include <QObject>

#include <atomic>

class QSocketNotifier;

namespace platform::db {

// SIGTERM, SIGINT and SIGHUP (the desktop's log-out, `kill`, Ctrl-C in a terminal) as a request
// to end the program the way its user would, delivered to its event loop.
//
// The database engine of the client library installs its own handler for these signals, which
// shuts down every attachment of the process at once: the program would then keep its windows
// while every later statement fails with "connection shutdown". install() puts a handler of
// ours in place and registers with the client library a shutdown confirmation that refuses a
// shutdown caused by a signal (the library's documented way to keep it), so the attachments
// stay until the program closes them itself.
//  - The first signal sets received() and emits stopRequested(int) in the thread of the
//    object (queued through a pipe, so a busy GUI thread gets it once back in its event loop;
//    long work outside the event loop polls received()).
//  - Any later one ends the process at once, killed by that signal.
//
// install() runs first thing in main(); instance() needs the QCoreApplication.
class StopSignals : public QObject {
    Q_OBJECT

public:
    static void install();
    static StopSignals &instance(); // installs when main() has not

    // True once a first signal has come; safe from any thread.
    static bool received() { return s_signal.load() != 0; }
    // The number of that signal, 0 before.
    static int receivedSignal() { return s_signal.load(); }

signals:
    void stopRequested(int signalNumber);

private:
    StopSignals();
    static void onSignal(int signalNumber);

    QSocketNotifier *m_notifier = nullptr;

    static std::atomic<int> s_signal;
};

} // namespace platform::db
