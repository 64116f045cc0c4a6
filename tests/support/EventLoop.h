#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace tests {

// The tests' two waits for a condition, each a poll with a bound. The bound only ends a test
// whose condition never comes true; it is not a measure of anything.

// Lets events run until `done` holds; false when it did not: for what the test's own windows,
// timers and sockets bring about.
template <typename Condition> bool runUntil(Condition done, int boundMs = 5000)
{
    QDeadlineTimer bound(boundMs);
    while (!done() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Looks every `pollMs` until `done` holds, letting no event run meanwhile; false when it did
// not: for what another process (a fake peer, a program the test started) or another thread
// brings about while the test's own state must stay as it is.
template <typename Condition> bool waitUntil(Condition done, int boundMs = 20000, int pollMs = 20)
{
    QDeadlineTimer bound(boundMs);
    while (!done()) {
        if (bound.hasExpired())
            return false;
        QThread::msleep(pollMs);
    }
    return true;
}

} // namespace tests
