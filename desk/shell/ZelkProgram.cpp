/*
 * Runs the start sequence, maps each failure to its exit code, then builds the main window on the
 * stack, creates its data module before the first showing, and runs the event loop until the
 * window closes.
 */
#include "desk/shell/ZelkProgram.h"

#include "desk/shell/StartSequence.h"
#include "desk/shell/StopRequests.h"
#include "desk/shell/TFormMain.h"

#include <QApplication>

namespace desk::shell {

int ZelkProgram::run(const QString &programFolder)
{
    StopRequests stop;
    StartSequence start(programFolder);
    switch (start.run()) {
    case StartSequence::Outcome::SetupUnreadable:
        return kSetupUnreadable;
    case StartSequence::Outcome::DatabaseFailed:
        return kDatabaseFailed;
    case StartSequence::Outcome::PasswordRefused:
        return kPasswordRefused;
    case StartSequence::Outcome::Started:
        break;
    }
    // A stop signal received during the start ends the run with code 0 before any window exists.
    if (stop.requested())
        return kEnded;
    TFormMain window(start.takeResult());
    stop.setMainWindow(&window);
    window.createDataModule();
    window.showStored();
    return QApplication::exec();
}

} // namespace desk::shell
