#pragma once

#include <QString>

class QPixmap;
class QWidget;

namespace tools::screenshots {

// Lets the windows lay out and paint for `ms`: timers, queued calls and deferred deletes run,
// as they would before a user looks.
void settle(int ms = 300);

// Each save says on standard output what it wrote or could not write, and returns whether it
// wrote the file.
bool save(const QPixmap &picture, const QString &path);
// What the widget draws, after a short settle.
bool save(QWidget &widget, const QString &path);
// A child form with the frame it stands in (its MDI frame, when it has one).
bool saveWithFrame(QWidget &form, const QString &path);
// The screen where the window stands, the window manager's frame included.
bool saveFromScreen(const QWidget &window, const QString &path);

} // namespace tools::screenshots
