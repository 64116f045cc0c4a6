/*
 * Runs file operations in a forked child that drops to the user nobody and a single group, so a
 * test can see what a seat's process may do to files. The static builders encode their QString
 * arguments into byte strings before any fork. After the fork the child calls only perform(),
 * which makes plain system calls on those bytes. run() forks, and the child switches identity and
 * umask, performs the steps in order and reports through its exit status: 0 when every step
 * succeeded, 1 when a step failed, 2 when the identity switch failed.
 */
#include "tests/support/SeatProcess.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tests {

namespace {

constexpr uid_t kNobody = 65534;

SeatProcess::Step step(SeatProcess::Step::Kind kind, const QString &first,
                       const QByteArray &second = {})
{
    // Encoding happens here, in the parent, so the child needs no conversion and no allocation.
    return {kind, QFile::encodeName(first), second};
}

bool perform(const SeatProcess::Step &step)
{
    using Kind = SeatProcess::Step::Kind;
    const char *first = step.first.constData();
    switch (step.kind) {
    case Kind::Write: {
        // O_NOFOLLOW makes the open fail when the path is a symbolic link, so a write never goes
        // through one; the 0666 mode is cut by the child's umask, e.g. 0666 with 022 gives 0644.
        const int fd = ::open(first, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
        if (fd < 0)
            return false;
        // A short write counts as failure, but the descriptor is still closed before the result is
        // returned.
        const bool written =
            ::write(fd, step.second.constData(), size_t(step.second.size())) == step.second.size();
        return ::close(fd) == 0 && written;
    }
    case Kind::Rename:
        return ::rename(first, step.second.constData()) == 0;
    case Kind::Remove:
        return ::unlink(first) == 0;
    case Kind::RemoveFolder:
        return ::rmdir(first) == 0;
    case Kind::Link:
        // first is what the link points to and second is the link's own name, matching the
        // argument order of symlink.
        return ::symlink(first, step.second.constData()) == 0;
    case Kind::Read: {
        const int fd = ::open(first, O_RDONLY);
        // A read step only checks that the file opens for reading; no bytes are read.
        return fd >= 0 && ::close(fd) == 0;
    }
    }
    return false;
}

} // namespace

SeatProcess::SeatProcess(const QString &group, mode_t fileMask) : m_fileMask(fileMask)
{
    // An empty group keeps the default group 65534 from the header; an unknown group is reported
    // as a test failure and also keeps that default.
    if (group.isEmpty())
        return;
    const struct group *found = ::getgrnam(group.toLocal8Bit().constData());
    if (found)
        m_group = found->gr_gid;
    else
        ADD_FAILURE() << "no group " << group.toStdString();
}

SeatProcess::Step SeatProcess::write(const QString &path, const QByteArray &bytes)
{
    return step(Step::Kind::Write, path, bytes);
}

SeatProcess::Step SeatProcess::rename(const QString &from, const QString &to)
{
    return step(Step::Kind::Rename, from, QFile::encodeName(to));
}

SeatProcess::Step SeatProcess::remove(const QString &path)
{
    return step(Step::Kind::Remove, path);
}

SeatProcess::Step SeatProcess::removeFolder(const QString &path)
{
    return step(Step::Kind::RemoveFolder, path);
}

SeatProcess::Step SeatProcess::link(const QString &target, const QString &name)
{
    return step(Step::Kind::Link, target, QFile::encodeName(name));
}

SeatProcess::Step SeatProcess::read(const QString &path)
{
    return step(Step::Kind::Read, path);
}

bool SeatProcess::run(const std::vector<Step> &steps) const
{
    const gid_t groups[1] = {m_group};
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups go first, then the gid, then the uid, because once the user is nobody the process
        // may no longer change its groups; exit code 2 lets the parent tell a failed switch from a
        // failed step.
        if (::setgroups(1, groups) != 0 || ::setgid(m_group) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::umask(m_fileMask);
        for (const Step &each : steps) {
            if (!perform(each))
                ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    // A failed fork, a child ended by a signal or exit code 2 fails the test, because the steps
    // did not run as the seat; exit code 1 is only a false result.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 2) {
        ADD_FAILURE() << "the seat's process did not run";
        return false;
    }
    return WEXITSTATUS(status) == 0;
}

} // namespace tests
