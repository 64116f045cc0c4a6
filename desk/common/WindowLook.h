#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace desk::common {

// The look every window of the program shares: Tahoma 8 pt where the font is installed, else
// DejaVu Sans 8 pt (the layouts' pixel sizes were drawn for an 8-point face), and the window
// colour RGB(194, 205, 149).
QFont windowFont();
QColor windowColour();

// Gives a window (and through inheritance its children) the shared font and window colour.
void applyWindowLook(QWidget *window);

// The width a top-level window needs for a window manager to show `caption` whole in its title
// bar: the caption in the bold window font, with room for the window icon and the three title
// buttons. A box sized by its message alone ("Fatto") otherwise gets its title elided.
int titleBarWidth(const QString &caption);

// Message texts break lines with a carriage return, as stored texts and the exchange server
// write them; Qt breaks only on line feeds. Turns "\r\n" and a lone "\r" into "\n".
QString displayText(const QString &text);

} // namespace desk::common
