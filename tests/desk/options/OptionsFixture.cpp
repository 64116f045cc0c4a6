/*
 * Gives the tests a second attachment to the test database file, opened on first use, along with
 * helpers that each run one short transaction on it and commit before returning. A test can use
 * them to see or change committed state while its own transaction on the first attachment is still
 * open. Every helper works either on the OPZIONI row whose ID is 0 or on the GEN_RIFERIMENTO
 * generator.
 */
#include "tests/desk/options/OptionsFixture.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace tests {

using platform::db::Transaction;

platform::db::Database &OptionsFixture::otherSeat()
{
    // The second attachment is opened once, on first use, and later calls reuse it for the rest of
    // the fixture's life.
    if (!m_otherSeat) {
        m_otherSeat = std::make_unique<platform::db::Database>();
        m_otherSeat->open({database.path(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
    }
    return *m_otherSeat;
}

QVariant OptionsFixture::committedOption(const QString &column)
{
    // The transaction is read-only and committed straight after the read, so no transaction stays
    // open on the second attachment.
    Transaction t(otherSeat(), platform::db::TransactionMode::ReadOnly);
    const QVariant value = platform::db::selectValue(
        t, QStringLiteral("select %1 from OPZIONI where ID = 0").arg(column));
    t.commit();
    return value;
}

void OptionsFixture::setOptionElsewhere(const QString &column, const QVariant &value)
{
    Transaction t(otherSeat());
    // The column name is pasted into the SQL text, so it must be a real column name; only the
    // value is passed as a bound parameter.
    platform::db::executeStatement(
        t, QStringLiteral("update OPZIONI set %1 = ? where ID = 0").arg(column), {value});
    t.commit();
}

qint64 OptionsFixture::committedNextReference()
{
    Transaction t(otherSeat(), platform::db::TransactionMode::ReadOnly);
    // A step of 0 reads the generator without moving it, and the added 1 gives what the next draw
    // with step 1 would return: a current value of 5 gives 6.
    const qint64 next = platform::db::generatorValue(t, QStringLiteral("GEN_RIFERIMENTO"), 0) + 1;
    t.commit();
    return next;
}

void OptionsFixture::drawReferencesElsewhere(int count)
{
    Transaction t(otherSeat());
    // Each call with step 1 advances the generator once, and the single commit makes all the draws
    // visible together.
    for (int i = 0; i < count; ++i)
        platform::db::generatorValue(t, QStringLiteral("GEN_RIFERIMENTO"), 1);
    t.commit();
}

void OptionsFixture::runElsewhere(const QString &sql)
{
    Transaction t(otherSeat());
    platform::db::executeStatement(t, sql);
    t.commit();
}

} // namespace tests
