#pragma once

#include "tests/support/EventLoop.h"

#include <QElapsedTimer>

#include <functional>

namespace tests {

// Presses "Annulla" on the network wait window as a user would (a mouse click on the shown
// button), once `ready` holds: polled every 20 ms from the event loop that the exchange runs.
class AnnullaPresser {
public:
    explicit AnnullaPresser(std::function<bool()> ready);

    bool pressed() const { return m_press.acted(); }
    // Milliseconds since the press.
    qint64 sincePress() const { return m_sincePress.elapsed(); }

private:
    QElapsedTimer m_sincePress;
    WhenReady m_press;
};

} // namespace tests
