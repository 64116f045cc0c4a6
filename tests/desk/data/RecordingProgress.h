#pragma once

#include "desk/common/Progress.h"

#include <QString>

#include <functional>

namespace tests {

// A Progress that records its runs; onStep, when set, runs inside every step (as the
// progress window lets events run there).
class RecordingProgress : public desk::common::Progress {
public:
    void start(const QString &caption, int steps) override
    {
        ++starts;
        this->caption = caption;
        this->steps = steps;
        running = true;
    }
    void step() override
    {
        ++stepsDone;
        if (onStep)
            onStep(stepsDone);
    }
    void finish() noexcept override
    {
        ++finishes;
        running = false;
    }

    int starts = 0;
    int finishes = 0;
    int steps = -1;
    int stepsDone = 0;
    bool running = false;
    QString caption;
    std::function<void(int)> onStep;
};

} // namespace tests
