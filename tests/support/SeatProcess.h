#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <vector>

namespace tests {

// A process of the unprivileged user "nobody" forked from the test: a seat of the agency group
// when given the group, else a local user outside it. Its steps are plain system calls on
// arguments prepared before the fork, since the child of a process with threads must not
// allocate. For our own code run as a seat, SeatUser switches the test process instead.
class SeatProcess {
public:
    // group: the process's only group, primary and supplementary (empty: "nogroup" alone);
    // fileMask: its umask.
    explicit SeatProcess(const QString &group, mode_t fileMask = 022);

    struct Step {
        enum class Kind { Write, Rename, Remove, RemoveFolder, Link, Read };
        Kind kind = Kind::Read;
        QByteArray first;  // the path (Link: the link's target)
        QByteArray second; // Write: the bytes; Rename: the new name; Link: the link's name
    };
    static Step write(const QString &path, const QByteArray &bytes);
    static Step rename(const QString &from, const QString &to);
    static Step remove(const QString &path);
    static Step removeFolder(const QString &path);
    static Step link(const QString &target, const QString &name);
    static Step read(const QString &path);

    // Runs the steps in order in one child until one fails; true when all of them succeeded.
    bool run(const std::vector<Step> &steps) const;
    bool canRead(const QString &path) const { return run({read(path)}); }

private:
    gid_t m_group = 65534;
    mode_t m_fileMask = 022;
};

} // namespace tests
