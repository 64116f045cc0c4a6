#pragma once
// Internal to platform/db: the bookkeeping that ties statements to their transaction and
// transactions to their attachment, so that ending one releases what depends on it.

#include "Database.h"
#include "Firebird.h"
#include "Query.h"
#include "Transaction.h"

#include <set>

namespace platform::db {

struct Database::Impl {
    Firebird::IAttachment *attachment = nullptr;
    ConnectionSettings settings;
    std::set<Transaction::Impl *> transactions;

    Firebird::IAttachment *requireAttachment() const;
};

struct Transaction::Impl {
    Database::Impl *database = nullptr;
    Firebird::ITransaction *handle = nullptr;
    std::set<Query::Impl *> queries;

    // The transaction ended (commit, rollback): open cursors die with it.
    void dropCursors();
    // The attachment is going away: statements die with it.
    void forgetStatements();
};

// Called by the Transaction on its queries.
void queryDropCursor(Query::Impl *query);
void queryForgetStatement(Query::Impl *query);

bool isPlainIdentifier(const QString &name);

} // namespace platform::db
