#pragma once

#include "desk/common/Progress.h"

namespace desk::common {

// One run of a Progress: started on construction, finished on destruction, errors included.
class ProgressScope {
public:
    ProgressScope(Progress &progress, const QString &caption, int steps) : m_progress(progress)
    {
        m_progress.start(caption, steps);
    }
    ~ProgressScope() { m_progress.finish(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    void step() { m_progress.step(); }

private:
    Progress &m_progress;
};

} // namespace desk::common
