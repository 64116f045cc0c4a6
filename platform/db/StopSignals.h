#pragma once

#include <QObject>

#include <atomic>

namespace platform::db {

// SIGTERM, SIGINT and SIGHUP (the desktop's log-out, `kill`, Ctrl-C in a terminal) as a request
// to end the program the way its user would, delivered to its event loop.
//
// The database engine of the client library installs its own handler for these signals, which
// shuts down every attachment of the process at once: the program would then keep its windows
// while every later statement fails with "connection shutdown". So the signals are blocked in
// every thread, the engine's included, and one thread of this class waits for them:
//  - the first one sets received() and emits stopRequested(int) in the thread of the object
//    (queued, so a busy GUI thread gets it once it is back in its event loop);
//  - any later one ends the process at once, killed by that signal.
//
// block() must run first thing in main(), before any thread exists: threads inherit the mask of
// the thread that starts them, and the engine starts its own at the first attachment.
class StopSignals : public QObject {
    Q_OBJECT

public:
    static void block();

    // The one watcher of the process (blocks the signals in the calling thread too, and starts
    // the waiting thread at the first call). Lives until the process ends.
    static StopSignals &instance();

    // True once a first signal has come; safe from any thread (long work that runs outside the
    // event loop checks it between steps).
    static bool received() { return s_signal.load() != 0; }
    // The number of that signal, 0 before.
    static int receivedSignal() { return s_signal.load(); }

signals:
    void stopRequested(int signalNumber);

private:
    StopSignals() = default;
    static void waitForSignals(StopSignals *watcher);

    static std::atomic<int> s_signal;
};

} // namespace platform::db
