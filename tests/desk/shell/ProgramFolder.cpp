/*
 * Builds a program folder for one test inside a temporary directory and points the program's
 * settings and data lookups into it. The constructor must run first. It creates the config folder,
 * redirects QSettings' native user scope there and sets ZELK_DATA_DIR; both changes apply to the
 * whole process. installDatabase copies the shipped database and calls writeSetupIniWith, which
 * builds the [DB] section and hands the bytes to writeSetupIni. setOption then opens the copied
 * database under its fixed file name and updates one column.
 */
#include "tests/desk/shell/ProgramFolder.h"

#include "desk/common/ProgramFiles.h"
#include "desk/common/StoredPassword.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <stdexcept>

namespace tests {

ProgramFolder::ProgramFolder()
{
    QDir().mkpath(settingsFolder());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder());
    qputenv("ZELK_DATA_DIR", QFile::encodeName(dataFolder()));
}

void ProgramFolder::writeSetupIni(const QByteArray &bytes) const
{
    QFile ini(file(QString::fromLatin1(desk::common::kSetupIniFileName)));
    // A short write fails just as a failed open does, so a partly written Setup.ini always throws.
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write Setup.ini");
}

QString ProgramFolder::installDatabase(const QString &name) const
{
    const QString target = file(name);
    // QFile::copy does not overwrite an existing file, so installing twice under the same name
    // throws.
    if (!QFile::copy(TestDatabase::shippedDatabasePath(), target))
        throw std::runtime_error("cannot copy the shipped database");
    // Owner read and write only: another user, such as a seat user, cannot open the copy.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    writeSetupIniWith("[Connessione]\r\nHost=127.0.0.1\r\nPort=" +
                          QByteArray::number(m_exchangePort.port()) + "\r\n",
                      name);
    return target;
}

void ProgramFolder::writeSetupIniWith(const QByteArray &connection, const QString &name) const
{
    writeSetupIni(
        "[DB]\r\nStringaDiConnessione=" + name.toUtf8() + "\r\nNomeUtente=SYSDBA\r\nPassword=" +
        desk::common::toStoredPassword(QStringLiteral("masterkey")).toUtf8() + "\r\n" + connection);
}

void ProgramFolder::setOption(const QString &column, const QVariant &value) const
{
    platform::db::Database database;
    // The database is opened by kDatabaseFileName, not by the name passed to installDatabase, so a
    // copy installed under another name is not the one changed.
    database.open({file(QString::fromLatin1(desk::common::kDatabaseFileName)),
                   QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
    platform::db::Transaction transaction(database);
    // The column names come from the tests themselves.
    platform::db::executeStatement(
        transaction, QStringLiteral("update OPZIONI set %1 = ? where ID = 0").arg(column), {value});
    transaction.commit();
}

} // namespace tests
