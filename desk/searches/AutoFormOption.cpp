/*
 * Reads and writes the AUTO_FORM value of the OPZIONI row whose ID is 0. Each call opens its own
 * transaction and commits it before returning.
 */
#include "desk/searches/AutoFormOption.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::searches {

using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;

int AutoFormOption::read(platform::db::Database &database)
{
    Transaction transaction(database, TransactionMode::ReadOnly);
    const QVariant value = platform::db::selectValue(
        transaction, QStringLiteral("select AUTO_FORM from OPZIONI where ID=0"));
    // The read-only transaction is committed before the value is converted.
    transaction.commit();
    bool ok = false;
    const int number = value.toInt(&ok);
    // A value toInt cannot convert, such as non-numeric text, sets ok to false and gives kNone.
    return ok ? number : kNone;
}

void AutoFormOption::write(platform::db::Database &database, int value)
{
    Transaction transaction(database);
    Query update(transaction, QStringLiteral("update OPZIONI set AUTO_FORM=:AUTO_FORM where ID=0"));
    update.bindInt(QStringLiteral("AUTO_FORM"), value);
    update.execute();
    transaction.commit();
}

} // namespace desk::searches
