#include "StopSignals.h"

#include <QMetaObject>

#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace platform::db {

std::atomic<int> StopSignals::s_signal{0};

namespace {

sigset_t stopSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// Ends the process as the signal's default action would.
[[noreturn]] void endWith(int signalNumber)
{
    std::signal(signalNumber, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);
}

} // namespace

void StopSignals::block()
{
    const sigset_t set = stopSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

StopSignals &StopSignals::instance()
{
    static StopSignals *watcher = [] {
        block();
        auto *created = new StopSignals();
        std::thread(&StopSignals::waitForSignals, created).detach();
        return created;
    }();
    return *watcher;
}

void StopSignals::waitForSignals(StopSignals *watcher)
{
    const sigset_t set = stopSet();
    for (;;) {
        int signalNumber = 0;
        if (sigwait(&set, &signalNumber) != 0)
            continue;
        int none = 0;
        if (!s_signal.compare_exchange_strong(none, signalNumber))
            endWith(signalNumber); // a second signal: the user insists
        QMetaObject::invokeMethod(
            watcher, [watcher, signalNumber] { emit watcher->stopRequested(signalNumber); },
            Qt::QueuedConnection);
    }
}

} // namespace platform::db
