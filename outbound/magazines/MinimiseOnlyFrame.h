#pragma once

class QWidget;

namespace outbound::magazines {

// The magazine windows have a system menu and a minimise box, no maximise box. Called from the
// form's first show, when its frame (the MDI sub-window) exists; without a frame it does
// nothing.
void keepMinimiseButtonOnly(QWidget *form);

} // namespace outbound::magazines
