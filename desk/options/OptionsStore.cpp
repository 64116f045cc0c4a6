/*
 * Reads and writes the single OPZIONI row with ID 0, and the GEN_RIFERIMENTO generator, through
 * the transaction held by OptionsStore. save expects the row returned by load as its baseline. It
 * inserts when there was no row; otherwise it updates only the columns that changed, after
 * checking that no one else changed those same columns in the meantime.
 */
#include "desk/options/OptionsStore.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::options {

namespace {

using platform::db::Query;

QString columnList()
{
    return OptionsRow::columns().join(QStringLiteral(", "));
}

OptionsRow readRow(const Query &q)
{
    OptionsRow row;
    for (const QString &column : OptionsRow::columns())
        row.setValue(column, q.value(column));
    return row;
}

} // namespace

std::optional<OptionsRow> OptionsStore::load()
{
    // The column names are this program's constants, never outside input.
    Query q(m_transaction, QStringLiteral("select %1 from OPZIONI where ID = 0").arg(columnList()));
    q.execute();
    // No row with ID 0 gives nullopt, which save then treats as a request to insert.
    if (!q.next())
        return std::nullopt;
    return readRow(q);
}

OptionsStore::SaveOutcome OptionsStore::save(const std::optional<OptionsRow> &loaded,
                                             const OptionsRow &edited,
                                             QStringList *changedElsewhere)
{
    // release() is called only on the two Saved paths; every other return leaves the scope without
    // it.
    platform::db::SavepointScope savepoint(m_transaction, QStringLiteral("OPZIONI_SAVE"));
    if (!loaded) {
        QStringList columns = OptionsRow::columns();
        QStringList markers;
        for (const QString &column : columns)
            markers << QLatin1Char(':') + column;
        Query insert(
            m_transaction,
            QStringLiteral("insert into OPZIONI (ID, AGG_DB, %1) values (0, 0, %2)")
                .arg(columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
        for (const QString &column : columns)
            insert.bind(column, edited.value(column));
        insert.execute();
        savepoint.release();
        return SaveOutcome::Saved;
    }

    // Unchanged returns before the lock query, so saving an untouched window issues no further
    // statement.
    const QStringList changed = edited.differingColumns(*loaded);
    if (changed.isEmpty())
        return SaveOutcome::Unchanged;

    // The row as committed now, locked until this transaction ends: a change another seat
    // committed after the window read the row is found here, and none can come in between.
    Query current(
        m_transaction,
        QStringLiteral("select %1 from OPZIONI where ID = 0 with lock").arg(columnList()));
    current.execute();
    if (!current.next())
        return SaveOutcome::Deleted;
    const OptionsRow now = readRow(current);
    current.close();
    QStringList conflicts;
    // Only changed columns are checked: if another seat changed AZ_CAP and this window changed
    // AZ_CITTA, there is no conflict, and the update below sets AZ_CITTA alone, keeping the other
    // seat's AZ_CAP.
    for (const QString &column : changed) {
        if (!OptionsRow::sameValue(now.value(column), loaded->value(column)))
            conflicts << column;
    }
    if (!conflicts.isEmpty()) {
        if (changedElsewhere)
            *changedElsewhere = conflicts;
        return SaveOutcome::ChangedElsewhere;
    }

    QStringList assignments;
    for (const QString &column : changed)
        assignments << column + QStringLiteral(" = :") + column;
    Query update(m_transaction, QStringLiteral("update OPZIONI set %1 where ID = 0")
                                    .arg(assignments.join(QStringLiteral(", "))));
    for (const QString &column : changed)
        update.bind(column, edited.value(column));
    update.execute();
    if (update.rowsAffected() == 0)
        return SaveOutcome::Deleted;
    savepoint.release();
    return SaveOutcome::Saved;
}

// GEN_ID with step 0 reads the generator without advancing it, so +1 is the value the next
// increment will hand out.
qint64 OptionsStore::nextReference()
{
    Query q(m_transaction,
            QStringLiteral("select GEN_ID(GEN_RIFERIMENTO,0)+1 RIF from RDB$DATABASE"));
    q.execute();
    q.next();
    return q.asBigInt(0);
}

OptionsStore::ReferenceOutcome OptionsStore::setNextReference(qint64 wanted, qint64 *current)
{
    const qint64 next = nextReference();
    if (current)
        *current = next;
    // The generator is only moved forward: with the generator at 41, next is 42; wanted 50 sets it
    // to 49 so the next increment yields 50, while wanted 30 gives BelowCurrent and wanted 42
    // gives Unchanged.
    if (wanted < next)
        return ReferenceOutcome::BelowCurrent;
    if (wanted == next)
        return ReferenceOutcome::Unchanged;
    // SET GENERATOR takes no parameters; the value is a number of ours.
    platform::db::executeStatement(m_transaction,
                                   QStringLiteral("SET GENERATOR GEN_RIFERIMENTO TO ") +
                                       QString::number(wanted - 1));
    return ReferenceOutcome::Set;
}

} // namespace desk::options
