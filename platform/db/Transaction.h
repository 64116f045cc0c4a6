#pragma once

#include <QString>

#include <memory>

namespace platform::db {

class Database;

enum class TransactionMode {
    ReadWrite, // read_committed, rec_version, nowait: a lock conflict fails at once
    ReadOnly,  // the same, read only
    Snapshot,  // read only, every statement sees the database as it was at the start
};

// A transaction on the Database's attachment; several may be open at once.
// It starts by itself at the first statement (or start()). Destroying an active transaction
// rolls it back and says so in the debug log: commit explicitly what must stay.
class Transaction {
public:
    explicit Transaction(Database &database, TransactionMode mode = TransactionMode::ReadWrite);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Database &database() const { return m_database; }
    TransactionMode mode() const { return m_mode; }

    void start(); // no-op when active
    bool isActive() const;

    // The oldest transaction still active when this one started (starting it if needed).
    // For a Snapshot, whatever it cannot see was written by that transaction or a later one.
    qint64 oldestActive();

    void commit();
    void commitRetaining(); // keeps the transaction open (and its cursors)
    void rollback();
    void rollbackRetaining();

    // Savepoint names are plain identifiers (letters, digits, "_"); anything else throws.
    void savepoint(const QString &name);
    void rollbackToSavepoint(const QString &name);
    void releaseSavepoint(const QString &name);

    struct Impl;
    Impl *impl() const { return m_impl.get(); }

private:
    Database &m_database;
    TransactionMode m_mode;
    std::unique_ptr<Impl> m_impl;
};

// Makes a group of statements atomic inside a longer transaction: unless release() is called,
// the destructor rolls back to the savepoint (the transaction itself stays open).
class SavepointScope {
public:
    explicit SavepointScope(Transaction &transaction,
                            const QString &name = QStringLiteral("ZELK_SAVE"));
    ~SavepointScope();
    SavepointScope(const SavepointScope &) = delete;
    SavepointScope &operator=(const SavepointScope &) = delete;

    void release();

private:
    Transaction &m_transaction;
    QString m_name;
    bool m_open = true;
};

} // namespace platform::db
