#pragma once

class QScreen;
class QWidget;

namespace desk::common {

// The program's main window, which dialogs centre on. The main window registers itself when it
// is built; the pointer clears itself when that window is destroyed. Before that (the start-up
// password prompt, the set-up program) there is none, and dialogs centre on the screen.
// GUI thread only.
void setMainWindow(QWidget *window);
QWidget *mainWindow();

// The screen the main window is on, else the primary screen.
QScreen *mainScreen();

// Centres a top-level window that is about to be shown, by its current size: on the main window
// when there is one, else on the main screen's work area.
void centreOnMainWindow(QWidget *window);
void centreOnScreen(QWidget *window);

} // namespace desk::common
