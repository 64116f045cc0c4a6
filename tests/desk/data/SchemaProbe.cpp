/*
 * Helpers for the database-update tests, each working on a Database rather than on a caller's
 * transaction. committedValue opens a new read-only transaction for every call, so it sees only
 * data already committed; hasIndex and updateNumber are single queries built on it. updateScript
 * loads the text of an update script from the source tree.
 */
#include "SchemaProbe.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <stdexcept>

namespace tests {

using namespace platform::db;

QVariant committedValue(Database &db, const QString &sql, const QVariantList &binds)
{
    Transaction t(db, TransactionMode::ReadOnly);
    return selectValue(t, sql, binds);
}

bool hasIndex(Database &db, const QString &name, bool unique)
{
    // The count must be exactly 1; a null unique flag counts as non-unique, so unique=false also
    // matches indexes with no flag set.
    return committedValue(db,
                          QStringLiteral("select count(*) from RDB$INDICES where "
                                         "RDB$INDEX_NAME = ? and coalesce(RDB$UNIQUE_FLAG, 0) = ?"),
                          {name, unique ? 1 : 0})
               .toInt() == 1;
}

int updateNumber(Database &db)
{
    return committedValue(db, QStringLiteral("select AGG_DB from OPZIONI where ID = 0")).toInt();
}

QString updateScript(const QString &fileName)
{
    QFile file(sourcePath(QStringLiteral("desk/data/schema/updates/") + fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the update script is missing: " + fileName.toStdString());
    return QString::fromUtf8(file.readAll());
}

} // namespace tests
