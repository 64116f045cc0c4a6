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

private:
    TempDir m_dir;
    QByteArray m_oldPath;
};

} // namespace tests
