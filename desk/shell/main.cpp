// Zelk, the agency desk: the main program. It takes no command-line arguments; Setup.ini and
// the shipped database lie beside the executable.
#include "desk/common/EngineLockFolder.h"
#include "desk/common/ProgramFolders.h"
#include "desk/common/SystemPaths.h"
#include "desk/data/HeapTuning.h"
#include "desk/shell/ZelkApplication.h"
#include "desk/shell/ZelkProgram.h"
#include "platform/db/StopSignals.h"

int main(int argc, char **argv)
{
    // First of all: the database engine's own handler would take SIGTERM and shut the
    // attachment down under the open windows.
    platform::db::StopSignals::install();
    // Before the engine starts: its shared lock folder may belong to the Firebird service.
    try {
        desk::common::chooseEngineLockFolder();
    } catch (const desk::common::SystemPathError &error) {
        qWarning("Zelk: %s", qUtf8Printable(error.message()));
    }
    // Before any thread: the fills' reading threads share the one allocation arena, so what
    // a fill frees is reused instead of staying resident.
    desk::data::HeapTuning::atProgramStart();
    // The help window's embedded browser shares OpenGL contexts with the widgets; Qt wants to
    // know before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    desk::shell::ZelkApplication application(argc, argv);
    return desk::shell::ZelkProgram::run(desk::common::programFolder());
}
