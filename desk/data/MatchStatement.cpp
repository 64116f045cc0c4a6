/*
 * Runs one built matching statement on a transaction. Each named parameter is bound in its form,
 * null for an invalid or null value, then the first column of every result row is collected as an
 * ID.
 */
#include "desk/data/MatchStatement.h"

#include "desk/data/SqlSemantics.h"

#include "platform/db/Query.h"

namespace desk::data {

QList<int> MatchStatement::run(platform::db::Transaction &transaction) const
{
    platform::db::Query query(transaction, sql());
    for (const Bind &bind : binds) {
        // An invalid QVariant is bound as null as well, so a missing value never reaches a
        // Currency or Integer cast as zero.
        if (!bind.value.isValid() || bind.value.isNull()) {
            query.bindNull(bind.name);
            continue;
        }
        switch (bind.form) {
        case BindForm::Integer:
            query.bindBigInt(bind.name, bind.value.toLongLong());
            break;
        case BindForm::Currency:
            // Rounded here, half to even, as the matching rounds prices.
            query.bindDouble(bind.name, SqlSemantics::currency(bind.value.toDouble()));
            break;
        case BindForm::Double:
            query.bindDouble(bind.name, bind.value.toDouble());
            break;
        case BindForm::Text:
            query.bindText(bind.name, bind.value.toString());
            break;
        }
    }
    query.execute();
    QList<int> ids;
    // IDs keep the result's order, duplicates included.
    while (query.next())
        ids.append(query.asInt(0));
    return ids;
}

} // namespace desk::data
