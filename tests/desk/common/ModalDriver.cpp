#include "tests/desk/common/ModalDriver.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace tests {

namespace {

// Rounds of the event loop to wait for the dialog; the dialog is shown before its loop runs
// its first round, so a handful is plenty and the bound only stops a test that opens none.
constexpr int MaxRounds = 1000;

void poll(std::function<void(QWidget *)> action, int round)
{
    if (QWidget *dialog = QApplication::activeModalWidget()) {
        action(dialog);
        return;
    }
    if (round >= MaxRounds) {
        ADD_FAILURE() << "no modal dialog appeared";
        return;
    }
    QTimer::singleShot(0, qApp, [action = std::move(action), round] { poll(action, round + 1); });
}

} // namespace

void onNextModal(std::function<void(QWidget *dialog)> action)
{
    QTimer::singleShot(0, qApp, [action = std::move(action)] { poll(action, 0); });
}

void pressKeyOnNextModal(int key)
{
    onNextModal([key](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key(key)); });
}

void closeNextModal()
{
    onNextModal([](QWidget *dialog) { dialog->close(); });
}

} // namespace tests
