#pragma once

#include <QString>

#include <sys/types.h>

namespace tests {

// The tests run as root, who reads every file. While a SeatUser lives, the process's
// effective user and group are those of a seat that is not (yet) in the agency's group:
// "nobody" (65534), without supplementary groups, so files open as that seat's would. Root
// comes back when it ends. The change holds for every thread of the process (the C library
// applies it to all), so nothing else may run meanwhile; an embedded database engine first
// started inside the scope needs a lock folder the seat may write (FIREBIRD_LOCK, see
// openToSeats()).
class SeatUser {
public:
    static constexpr uid_t kUid = 65534;
    static constexpr gid_t kGid = 65534;

    SeatUser(); // throws std::runtime_error when the switch fails
    ~SeatUser();
    SeatUser(const SeatUser &) = delete;
    SeatUser &operator=(const SeatUser &) = delete;

    // Gives `path` (a folder of the test's own) the mode rwxrwxrwx, so that a seat can walk
    // into it and make files there; false when it cannot.
    static bool openToSeats(const QString &path);
};

} // namespace tests
