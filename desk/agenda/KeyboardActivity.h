#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

namespace desk::agenda {

// The moment, by the given clock, of the last key the user pressed in a window of the
// program other than a reminder dialog. It watches the key presses of the whole application
// while it lives (an event filter that only looks). GUI thread only.
class KeyboardActivity : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit KeyboardActivity(Clock clock, QObject *parent = nullptr);
    ~KeyboardActivity() override;

    // Whether a key came less than `seconds` before the clock's moment.
    bool typedWithin(int seconds) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Clock m_clock;
    QDateTime m_lastKey;
};

} // namespace desk::agenda
