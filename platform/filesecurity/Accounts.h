#pragma once

#include <QString>

namespace platform::filesecurity {

// An account looked up in the system's user or group database (files, LDAP, ... through the
// name service). found is false and error 0 when there is no such account; error is an errno
// when the lookup itself failed.
struct Account {
    bool found = false;
    unsigned id = 0;
    QString name;
    int error = 0;
};

Account findUser(const QString &name);
Account findGroup(const QString &name);
Account userById(unsigned uid);
Account groupById(unsigned gid);

} // namespace platform::filesecurity
