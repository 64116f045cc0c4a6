#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace tests {

// The process's umask set to `mask` while this lives, and the one before restored after, also
// when an assertion ends the test early.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_before(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_before); }
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    mode_t m_before;
};

} // namespace tests
