/*
 * Records the first stop signal in an atomic that checkpoint() polls, throwing Stopped.
 */
#include "StopSignals.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

namespace tools::bench {

namespace {

std::atomic<int> g_signal{0};

extern "C" void onStopSignal(int signal)
{
    // exchange reports a signal already recorded, so a second one exits with status 128 plus its
    // number.
    if (g_signal.exchange(signal) != 0)
        _exit(128 + signal); // the second: at once
}

} // namespace

void StopSignals::install()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void StopSignals::checkpoint()
{
    if (const int signal = g_signal.load())
        throw Stopped{signal};
}

} // namespace tools::bench
