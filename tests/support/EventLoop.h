#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace tests {

// Lets events run until `done` holds. The bound only ends a test whose condition never comes
// true; it is not a measure of anything.
template <typename Condition> void runUntil(Condition done)
{
    QDeadlineTimer bound(5000);
    while (!done() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace tests
