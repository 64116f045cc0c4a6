#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace tests {

// Presses "Annulla" on the network wait window as a user would (a mouse click on the shown
// button), once `ready` holds: polled every 20 ms from the event loop that the exchange runs.
class AnnullaPresser {
public:
    explicit AnnullaPresser(std::function<bool()> ready);

    bool pressed() const { return m_sincePress.isValid(); }
    // Milliseconds since the press.
    qint64 sincePress() const { return m_sincePress.elapsed(); }

private:
    void poll();

    std::function<bool()> m_ready;
    QTimer m_timer;
    QElapsedTimer m_sincePress;
};

} // namespace tests
