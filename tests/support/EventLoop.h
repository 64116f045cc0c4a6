#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <functional>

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

// Acts once, as soon as `ready` holds, from inside whatever event loop runs meanwhile: looks
// every `pollMs`. For a test that steps in while the code it called runs a loop of its own (a
// call behind the wait window, a hand-over the window waits for): press "Annulla", cancel the
// call, look at the window meanwhile. Nothing happens if `ready` never holds while this lives.
class WhenReady {
public:
    WhenReady(std::function<bool()> ready, std::function<void()> act, int pollMs = 20)
    {
        m_timer.setInterval(pollMs);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this, ready = std::move(ready), act = std::move(act)] {
                             if (!ready())
                                 return;
                             m_timer.stop();
                             m_acted = true;
                             act();
                         });
        m_timer.start();
    }
    WhenReady(const WhenReady &) = delete;
    WhenReady &operator=(const WhenReady &) = delete;

    bool acted() const { return m_acted; }

private:
    QTimer m_timer;
    bool m_acted = false;
};

} // namespace tests
