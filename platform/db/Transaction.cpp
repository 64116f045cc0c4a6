/*
 * Wraps one Firebird transaction on the Database's attachment, with a null handle standing for
 * "not active". Construction registers the Impl in the database's transactions set and destruction
 * removes it. start() builds a parameter block from the mode and opens the handle lazily. commit()
 * and rollback() first drop the cursors of the queries tied to this transaction, then end the
 * handle and clear it. Savepoints are sent as SQL text once the name has been checked, and
 * SavepointScope rolls back to one on destruction unless it was released.
 */
#include "Transaction.h"

#include "Database.h"
#include "DbError.h"
#include "Internals.h"

#include <ibase.h>

#include <QDebug>

namespace platform::db {

// Called before commit and rollback so that each query of this transaction closes its cursor
// before the handle ends; the retaining variants skip it and leave cursors open.
void Transaction::Impl::dropCursors()
{
    for (Query::Impl *q : queries)
        queryDropCursor(q);
}

void Transaction::Impl::forgetStatements()
{
    for (Query::Impl *q : queries)
        queryForgetStatement(q);
}

Transaction::Transaction(Database &database, TransactionMode mode)
    : m_database(database), m_mode(mode), m_impl(std::make_unique<Impl>())
{
    // The destructor erases this same pointer, so the database's set never outlives the Impl it
    // holds.
    m_impl->database = database.impl();
    m_impl->database->transactions.insert(m_impl.get());
}

Transaction::~Transaction()
{
    // A destructor must not throw, so rollback failures are only logged.
    if (isActive()) {
        qDebug() << "platform::db: a transaction was destroyed while active; rolling back";
        try {
            rollback();
        } catch (const std::exception &e) {
            qDebug() << "platform::db: rollback at destruction failed:" << e.what();
            // If the handle is still set after the failed rollback, it is released here so no
            // handle outlives the object.
            if (m_impl->handle)
                m_impl->handle->release();
            m_impl->handle = nullptr;
        }
    }
    m_impl->database->transactions.erase(m_impl.get());
}

void Transaction::start()
{
    // The mode is read only here, so changing it would need a new Transaction.
    if (m_impl->handle)
        return;
    Firebird::IAttachment *attachment = m_impl->database->requireAttachment();
    fb::ParameterBlock tpb(Firebird::IXpbBuilder::TPB);
    // ReadWrite asks for write access and the other two for read. For example, Snapshot gives
    // read, concurrency, nowait, while ReadOnly gives read, read_committed, rec_version, nowait.
    tpb.tag(m_mode == TransactionMode::ReadWrite ? isc_tpb_write : isc_tpb_read);
    if (m_mode == TransactionMode::Snapshot) {
        tpb.tag(isc_tpb_concurrency);
    } else {
        tpb.tag(isc_tpb_read_committed);
        tpb.tag(isc_tpb_rec_version);
    }
    // With nowait, a lock conflict fails at once instead of blocking.
    tpb.tag(isc_tpb_nowait);
    // The handle is assigned only when startTransaction returns; if it throws, the transaction
    // stays inactive.
    m_impl->handle = fb::call(
        [&](auto *st) { return attachment->startTransaction(st, tpb.size(), tpb.data()); });
}

bool Transaction::isActive() const
{
    return m_impl->handle != nullptr;
}

qint64 Transaction::oldestActive()
{
    start();
    // Asks for one info item, followed by the end marker.
    const unsigned char items[] = {isc_info_tra_oldest_active, isc_info_end};
    unsigned char buffer[32] = {};
    fb::call([&](auto *st) {
        m_impl->handle->getInfo(st, sizeof(items), items, sizeof(buffer), buffer);
    });
    // The reply holds the item tag, then a two-byte little-endian length, then the value.
    if (buffer[0] != isc_info_tra_oldest_active)
        throw DbError(QStringLiteral("Il database non ha indicato la transazione attiva più "
                                     "vecchia."));
    // For example, length bytes 04 00 give 4, and isc_portable_integer reads those 4 bytes,
    // starting after the tag and length, as a little-endian integer.
    const int length = buffer[1] | (buffer[2] << 8);
    return isc_portable_integer(buffer + 3, short(length));
}

void Transaction::commit()
{
    if (!m_impl->handle)
        return;
    m_impl->dropCursors();
    fb::call([&](auto *st) { m_impl->handle->commit(st); });
    // The handle is cleared only after commit succeeds; if commit throws, the transaction stays
    // active and the destructor will roll it back.
    m_impl->handle = nullptr;
}

// Neither retaining variant drops cursors or clears the handle.
void Transaction::commitRetaining()
{
    if (!m_impl->handle)
        return;
    fb::call([&](auto *st) { m_impl->handle->commitRetaining(st); });
}

void Transaction::rollback()
{
    if (!m_impl->handle)
        return;
    m_impl->dropCursors();
    try {
        fb::call([&](auto *st) { m_impl->handle->rollback(st); });
    } catch (...) {
        // The transaction is gone either way (a lost connection, say); do not keep a
        // handle that every later call would trip over.
        m_impl->handle->release();
        m_impl->handle = nullptr;
        throw;
    }
    m_impl->handle = nullptr;
}

void Transaction::rollbackRetaining()
{
    if (!m_impl->handle)
        return;
    fb::call([&](auto *st) { m_impl->handle->rollbackRetaining(st); });
}

namespace {

// The name is pasted into SQL text, so it is checked first. For example, "SAVEPOINT " plus
// "ZELK_SAVE" gives "SAVEPOINT ZELK_SAVE".
void runSavepointStatement(Transaction &t, const QString &prefix, const QString &name)
{
    if (!isPlainIdentifier(name))
        throw DbError(QStringLiteral("Nome di savepoint non valido: %1").arg(name));
    // A savepoint on an inactive transaction starts it.
    t.start();
    const QByteArray sql = (prefix + name).toLatin1();
    Firebird::IAttachment *attachment = t.database().impl()->requireAttachment();
    Firebird::ITransaction *handle = t.impl()->handle;
    fb::call([&](auto *st) {
        attachment->execute(st, handle, 0, sql.constData(), 1, nullptr, nullptr, nullptr, nullptr);
    });
}

} // namespace

void Transaction::savepoint(const QString &name)
{
    runSavepointStatement(*this, QStringLiteral("SAVEPOINT "), name);
}

void Transaction::rollbackToSavepoint(const QString &name)
{
    runSavepointStatement(*this, QStringLiteral("ROLLBACK TO SAVEPOINT "), name);
}

void Transaction::releaseSavepoint(const QString &name)
{
    runSavepointStatement(*this, QStringLiteral("RELEASE SAVEPOINT "), name);
}

SavepointScope::SavepointScope(Transaction &transaction, const QString &name)
    : m_transaction(transaction), m_name(name)
{
    // The savepoint is set in the constructor; if that throws, no destructor runs and nothing is
    // rolled back.
    m_transaction.savepoint(m_name);
}

SavepointScope::~SavepointScope()
{
    // Once released, or once the transaction has ended, the savepoint no longer exists.
    if (!m_open || !m_transaction.isActive())
        return;
    try {
        // The rollback keeps the savepoint, so it is also released, which lets the same name be
        // set again later.
        m_transaction.rollbackToSavepoint(m_name);
        m_transaction.releaseSavepoint(m_name);
    } catch (const std::exception &e) {
        qDebug() << "platform::db: rollback to savepoint failed:" << e.what();
    }
}

void SavepointScope::release()
{
    if (!m_open)
        return;
    // The flag is cleared first, so that even if releaseSavepoint throws, the destructor will not
    // roll back.
    m_open = false;
    m_transaction.releaseSavepoint(m_name);
}

} // namespace platform::db
