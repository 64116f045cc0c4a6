#pragma once

#include <QString>

namespace desk::common {

// How a long loop over rows reports its progress without talking to the user itself. The
// window that starts the loop passes one in (the progress window TFormAttesa implements it);
// logic tests pass a recorder. Wrap a run in a ProgressScope so that finish() also happens
// when the loop throws.
//
// An implementation with a window lets pending events run in start() and step(), so the
// screen stays painted while the loop keeps the one GUI thread busy; it also keeps the user
// from starting anything else meanwhile.
class Progress {
public:
    virtual ~Progress() = default;

    // A run of the given number of steps begins; caption names it ("Invio EMail").
    virtual void start(const QString &caption, int steps) = 0;
    // One step (one row) is done.
    virtual void step() = 0;
    // The run is over, completed or not. Must not throw.
    virtual void finish() noexcept = 0;
};

} // namespace desk::common
