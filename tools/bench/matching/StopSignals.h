#pragma once

namespace tools::bench {

// SIGTERM, SIGINT and SIGHUP end the benchmark cleanly: the first makes the next checkpoint
// throw Stopped, which unwinds to main() (the generated databases are closed and removed on
// the way); a second ends the process at once.
class StopSignals {
public:
    struct Stopped {
        int signal = 0;
    };

    // Installs the handlers. Called again after each database is opened: the database engine
    // sets handlers of its own for these signals when it starts.
    static void install();
    // Throws Stopped when a signal came.
    static void checkpoint();
};

} // namespace tools::bench
