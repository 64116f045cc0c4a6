#include "StopSignals.h"

#include <ibase.h>

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform::db {

std::atomic<int> StopSignals::s_signal{0};

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int s_pipe[2] = {-1, -1}; // written by the handler, read by the instance

// The client library asks before it shuts down; a signal is no reason to (the program closes
// its attachments when it ends). Every other reason goes ahead.
int confirmShutdown(const int reason, const int /*mask*/, void * /*arg*/)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

void StopSignals::install()
{
    static const bool installed = [] {
        if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            s_pipe[0] = s_pipe[1] = -1;
        ISC_STATUS_ARRAY status = {};
        fb_shutdown_callback(status, confirmShutdown, fb_shut_confirmation, nullptr);
        struct sigaction action = {};
        action.sa_handler = &StopSignals::onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signalNumber : kSignals)
            sigaction(signalNumber, &action, nullptr);
        return true;
    }();
    Q_UNUSED(installed);
}

// Async-signal context: an atomic, a pipe write, or the default action.
void StopSignals::onSignal(int signalNumber)
{
    int none = 0;
    if (!s_signal.compare_exchange_strong(none, signalNumber)) {
        // A second signal: the user insists. The handler runs with its signal blocked.
        std::signal(signalNumber, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signalNumber);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        ::raise(signalNumber);
        ::_exit(128 + signalNumber);
    }
    if (s_pipe[1] >= 0) {
        const char byte = char(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    }
}

StopSignals::StopSignals()
{
    if (s_pipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        while (::read(s_pipe[0], &byte, 1) == 1)
            emit stopRequested(int(byte));
    });
}

StopSignals &StopSignals::instance()
{
    install();
    static StopSignals *watcher = new StopSignals();
    return *watcher;
}

} // namespace platform::db
