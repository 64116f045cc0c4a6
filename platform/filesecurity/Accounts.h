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
// A group of a group file in /etc/group's form ("name:password:number:members" a line), such
// as another root's (a system being installed from outside); error is an errno when the file
// cannot be read.
Account findGroupInFile(const QString &groupFile, const QString &name);
Account userById(unsigned uid);
Account groupById(unsigned gid);

} // namespace platform::filesecurity
