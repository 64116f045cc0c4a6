#pragma once

#include <QString>

namespace desk::shell {

// One run of the main program, whose files (Setup.ini, by default the database, the lock
// file) lie in programFolder: the start, the main window with the shared data module, the
// message loop, the end. A QApplication must exist. The program takes no command-line
// arguments. SIGTERM, SIGINT and SIGHUP end it as "Uscita" does (StopRequests).
class ZelkProgram {
public:
    // Exit codes of the process.
    static constexpr int kEnded = 0; // the user closed the main window, or a stop signal did
    static constexpr int kDatabaseFailed = 1;  // the database could not be opened (box shown)
    static constexpr int kPasswordRefused = 2; // the start-up password was not confirmed
    static constexpr int kSetupUnreadable = 3; // Setup.ini is there but unreadable (box shown)

    static int run(const QString &programFolder);
};

} // namespace desk::shell
