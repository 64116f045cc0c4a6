/*
 * Gives each test its own writable copy of the shipped database in a temporary folder and opens
 * it; the folder member is built before the path that names a file inside it.
 */
#include "TestDatabase.h"

#include "tests/support/SupportPaths.h"

#include <QFile>

#include <stdexcept>

namespace tests {

QString TestDatabase::shippedDatabasePath()
{
    QString path = qEnvironmentVariable("ZELK_TEST_DATABASE");
    if (path.isEmpty())
        path = QString::fromUtf8(kTestDatabaseFallback);
    return path;
}

TestDatabase::TestDatabase() : m_path(m_dir.file(QStringLiteral("Zelk.fdb")))
{
    if (!QFile::copy(shippedDatabasePath(), m_path))
        throw std::runtime_error("cannot copy the shipped database " +
                                 shippedDatabasePath().toStdString());
    // The copy's permissions are set to owner read and write only, whatever the source file had.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_db.open({m_path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
}

TestDatabase::~TestDatabase()
{
    m_db.close();
}

} // namespace tests
