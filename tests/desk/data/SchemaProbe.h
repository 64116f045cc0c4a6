#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {
class Database;
}

namespace tests {

// What the tests of the database updates read from a database: a value in a read-only
// transaction of its own, an index, the update number, and the update scripts themselves.
QVariant committedValue(platform::db::Database &db, const QString &sql,
                        const QVariantList &binds = {});
bool hasIndex(platform::db::Database &db, const QString &name, bool unique);
int updateNumber(platform::db::Database &db); // OPZIONI.AGG_DB
// The text of desk/data/schema/updates/<fileName>.
QString updateScript(const QString &fileName);

} // namespace tests
