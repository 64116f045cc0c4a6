#pragma once

#include "desk/data/TDataModuleQueryComposte.h"

class QWidget;

namespace tests {

// The progress windows the main window gives the data module: TFormAttesa owned by `owner`.
desk::data::TDataModuleQueryComposte::ProgressWindowFactory progressWindows(QWidget *owner);

} // namespace tests
