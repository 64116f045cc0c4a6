// Zelk, the agency desk: the main program. It takes no command-line arguments; Setup.ini and
// the shipped database lie beside the executable.
#include "desk/common/ProgramFolders.h"
#include "desk/shell/ZelkApplication.h"
#include "desk/shell/ZelkProgram.h"

int main(int argc, char **argv)
{
    // The help window's embedded browser shares OpenGL contexts with the widgets; Qt wants to
    // know before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    desk::shell::ZelkApplication application(argc, argv);
    return desk::shell::ZelkProgram::run(desk::common::programFolder());
}
