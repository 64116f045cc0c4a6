#pragma once

#include <functional>

class QWidget;

namespace tests {

// Runs action on the modal dialog that the code under test is about to open with exec():
// called before the exec(), the action runs from inside the dialog's own event loop as soon as
// the dialog is the active modal widget. Fails the test when no modal dialog appears.
void onNextModal(std::function<void(QWidget *dialog)> action);

// The usual actions.
void pressKeyOnNextModal(int key);
void closeNextModal();

} // namespace tests
