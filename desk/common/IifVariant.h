#pragma once

namespace desk::common {

// A copy of `a` when `flag` is true, else of `b`; both are evaluated by the caller. Works
// for QVariant as for any copyable type.
template <typename T> T iifVariant(bool flag, const T &a, const T &b)
{
    return flag ? a : b;
}

} // namespace desk::common
