#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace tests {

// Lets events run until `done` holds; false when it did not. The bound only ends a test whose
// condition never comes true; it is not a measure of anything.
template <typename Condition> bool runUntil(Condition done, int boundMs = 5000)
{
    QDeadlineTimer bound(boundMs);
    while (!done() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace tests
