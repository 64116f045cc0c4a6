#include "platform/filesecurity/Accounts.h"

#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform::filesecurity {

namespace {

// getpwnam_r and its kin report "no such account" as 0 with no result, but some name
// services give ENOENT, ESRCH, EBADF or EPERM for it.
bool meansNotFound(int error)
{
    return error == 0 || error == ENOENT || error == ESRCH || error == EBADF || error == EPERM;
}

// Calls `lookup(record, buffer, size, &result)` with a buffer that grows until it is large
// enough, and fills the Account from the record's name and number.
template <typename Record, typename Lookup, typename Fields>
Account lookUp(Lookup lookup, Fields fields)
{
    std::vector<char> buffer(1024);
    Record record{};
    Record *result = nullptr;
    int error = 0;
    while ((error = lookup(&record, buffer.data(), buffer.size(), &result)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    Account account;
    if (!result) {
        if (!meansNotFound(error))
            account.error = error;
        return account;
    }
    account.found = true;
    fields(*result, account);
    return account;
}

void userFields(const passwd &record, Account &account)
{
    account.id = record.pw_uid;
    account.name = QString::fromLocal8Bit(record.pw_name);
}

void groupFields(const group &record, Account &account)
{
    account.id = record.gr_gid;
    account.name = QString::fromLocal8Bit(record.gr_name);
}

} // namespace

Account findUser(const QString &name)
{
    const QByteArray key = name.toLocal8Bit();
    return lookUp<passwd>(
        [&key](passwd *record, char *buffer, size_t size, passwd **result) {
            return getpwnam_r(key.constData(), record, buffer, size, result);
        },
        userFields);
}

Account findGroup(const QString &name)
{
    const QByteArray key = name.toLocal8Bit();
    return lookUp<group>(
        [&key](group *record, char *buffer, size_t size, group **result) {
            return getgrnam_r(key.constData(), record, buffer, size, result);
        },
        groupFields);
}

Account findGroupInFile(const QString &groupFile, const QString &name)
{
    Account account;
    QFile file(groupFile);
    if (!file.open(QIODevice::ReadOnly)) {
        account.error = file.error() == QFileDevice::OpenError && !file.exists() ? ENOENT : EACCES;
        return account;
    }
    const QByteArray wanted = name.toLocal8Bit();
    // Group files are small; a line longer than this is no group of ours.
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine(64 * 1024).trimmed().split(':');
        bool number = false;
        const unsigned id = fields.size() >= 3 ? fields.at(2).toUInt(&number) : 0;
        if (fields.size() >= 3 && fields.at(0) == wanted && number) {
            account.found = true;
            account.id = id;
            account.name = name;
            return account;
        }
    }
    return account;
}

Account userById(unsigned uid)
{
    return lookUp<passwd>(
        [uid](passwd *record, char *buffer, size_t size, passwd **result) {
            return getpwuid_r(uid, record, buffer, size, result);
        },
        userFields);
}

Account groupById(unsigned gid)
{
    return lookUp<group>(
        [gid](group *record, char *buffer, size_t size, group **result) {
            return getgrgid_r(gid, record, buffer, size, result);
        },
        groupFields);
}

} // namespace platform::filesecurity
