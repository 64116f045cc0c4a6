#pragma once

#include <QStringList>

class QWidget;

namespace tests {

// What a user would see wrong in a window's layout, as it is shown now: a control squeezed
// below its minimum size, two controls drawn over each other, or a control cut off by the
// window's edge (controls inside a scroll area may lie beyond it: they are scrolled to).
// Only visible controls count (the current tab page). One line per fault, naming the
// controls by object name (or class and text when they have none); empty when the layout
// is sound.
QStringList layoutFaults(QWidget *window);

// The visible controls whose own text does not show whole: a read-only line edit, a button or a
// one-line label narrower than its text. A line edit's text is what it holds now. One line per
// control, as layoutFaults() names them.
QStringList cutTexts(QWidget *window);

} // namespace tests
