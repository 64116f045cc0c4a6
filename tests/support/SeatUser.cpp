#include "tests/support/SeatUser.h"

#include <QFile>

#include <exception>
#include <stdexcept>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tests {

SeatUser::SeatUser()
{
    if (::geteuid() != 0)
        throw std::runtime_error("the tests must run as root to act as a seat's user");
    if (::setgroups(0, nullptr) != 0 || ::setegid(kGid) != 0 || ::seteuid(kUid) != 0) {
        // Back to root before saying so; a switch back that fails leaves nothing to go on with.
        if (::seteuid(0) != 0 || ::setegid(0) != 0)
            std::terminate();
        throw std::runtime_error("cannot act as the user nobody");
    }
}

SeatUser::~SeatUser()
{
    // Root's own supplementary groups are not needed by any test: root passes every check.
    if (::seteuid(0) != 0 || ::setegid(0) != 0)
        std::terminate();
}

bool SeatUser::openToSeats(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0777) == 0;
}

} // namespace tests
