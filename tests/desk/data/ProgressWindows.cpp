/*
 * Returns a factory whose every call creates a fresh TFormAttesa, constructed with the captured
 * owner widget, and hands it back as a Progress.
 */
#include "tests/desk/data/ProgressWindows.h"

#include "desk/common/TFormAttesa.h"

namespace tests {

desk::data::TDataModuleQueryComposte::ProgressWindowFactory progressWindows(QWidget *owner)
{
    return [owner]() -> std::unique_ptr<desk::common::Progress> {
        return std::make_unique<desk::common::TFormAttesa>(owner);
    };
}

} // namespace tests
