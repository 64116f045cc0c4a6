#pragma once

#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace tests {

// Puts the recording stand-in of xdg-email (tools/peers/mail-client) first on the PATH for
// the life of this object and reads back the argument lists it was called with.
class MailClientStandIn {
public:
    MailClientStandIn();
    ~MailClientStandIn();
    MailClientStandIn(const MailClientStandIn &) = delete;
    MailClientStandIn &operator=(const MailClientStandIn &) = delete;

    QList<QStringList> calls() const;
    // Waits for `count` calls (the stand-in runs detached); false when they did not come.
    bool waitForCalls(int count) const;

    // From now on every call stays, as a mail client in the foreground keeps xdg-email
    // waiting, until release() (or the stand-in's own limit of 10 seconds).
    void holdCalls();
    void release();

private:
    TempDir m_dir;
    QByteArray m_oldPath;
};

} // namespace tests
