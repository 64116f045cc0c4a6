#pragma once

#include "desk/common/SaveConflictGuard.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform::db {
class Database;
class Transaction;
} // namespace platform::db

namespace desk::common {

// The texts of one kind of record in its editor's messages, each a whole sentence.
struct EditorTexts {
    // Opens the question about another seat's change (see SaveConflictGuard):
    // "Il cliente è stato modificato da un'altra postazione dopo che è stato aperto ...".
    QString changed;
    // The record to update is gone: "Il cliente non esiste più: potrebbe essere stato
    // eliminato da un'altra postazione. Le modifiche non sono state memorizzate."
    QString gone;
    // Heads the engine's text when a save fails: "Il cliente non è stato salvato".
    QString notSaved;
};

// What one save came to.
enum class SaveOutcome {
    Saved,     // stored, committed and handed over
    Reloaded,  // the user took another seat's version: the editor reloads the record
    Cancelled, // the user went back to the editor; nothing stored
    Failed,    // nothing stored; the user has been told why (or the store refused, see Refused)
};

// The database side of one editor window: the window's own transaction, open for the
// window's life, and the one save sequence every editor goes through.
//
// A save runs, inside a savepoint of that transaction: the check against another seat's change
// of the row since the load (SaveConflictGuard; an existing record only), the editor's store,
// the read of the row as written; then the commit (retaining) and the editor's hand-over to
// the other windows. Whatever fails rolls back to the savepoint, so the statements the window
// left pending since its last save (a listing's photo rows, say) stay as the user left them;
// a failed commit rolls back everything not yet committed, so that a later save cannot commit
// half of this one. The user is told in one way for every kind of record: a record gone from
// another seat (the store throws RecordGoneError) gets EditorTexts::gone, any other error
// EditorTexts::notSaved, "nessun dato è stato memorizzato" and the engine's text. The
// window's form keeps its values on every outcome but Saved and Reloaded.
//
// Closing the window (close(), or the destructor) rolls back what was not saved. GUI thread
// only: the check and the messages use the prompter.
//
//   EditorSession m_session{database, "CLIENTI", "ID_CLIENTE", {"DESCR", ...}, texts};
//   loading id:  m_session.remember(id); then read the record on m_session.transaction();
//   a new one:   m_session.forget();
//   saving:      switch (m_session.save(m_id, windowTitle(), [&](Transaction &t) {
//                           return store(t); },          // the stored record's ID
//                       [&](int savedId) { handOver(savedId); })) { ... }
class EditorSession {
public:
    // Writes the record on the transaction (0: a new record) and returns the stored record's
    // ID. Throws RecordGoneError when the record to update is gone, Refused when a check of
    // its own refused the values (its editor tells the user), anything else on failure.
    using Store = std::function<int(platform::db::Transaction &)>;
    // Tells the other windows of the saved record; runs after the commit.
    using HandOver = std::function<void(int savedId)>;

    // Thrown by a store that refuses the values after the editor's checks (another seat took
    // a unique value meanwhile): nothing is stored and the session says nothing more.
    struct Refused {};

    // table, keyColumn and columns are the guarded row's, as SaveConflictGuard takes them.
    EditorSession(platform::db::Database &database, QString table, QString keyColumn,
                  QStringList columns, EditorTexts texts);
    ~EditorSession();
    EditorSession(const EditorSession &) = delete;
    EditorSession &operator=(const EditorSession &) = delete;

    platform::db::Transaction &transaction() { return *m_transaction; }

    // Before the record of that ID is read for the window: a change another seat makes in
    // between is then asked about at the save, never overwritten unseen.
    void remember(int recordId);
    // A new record (or one that could not be loaded): nothing to compare.
    void forget();

    // Saves record recordId (0: a new one); caption titles the messages.
    SaveOutcome save(int recordId, const QString &caption, const Store &store,
                     const HandOver &handOver);
    // The ID the last Saved outcome stored.
    int savedId() const { return m_savedId; }

    // Drops everything the window did since its last save (its changes are discarded).
    void discard();
    // The window closes: what was not saved goes. Never throws (a failure is only logged).
    void close() noexcept;

    const EditorTexts &texts() const { return m_texts; }
    // The message of a failed save: notSaved, "nessun dato è stato memorizzato", the error.
    QString failureText(const QString &error) const;

private:
    std::unique_ptr<platform::db::Transaction> m_transaction;
    SaveConflictGuard m_guard;
    EditorTexts m_texts;
    int m_savedId = 0;
};

} // namespace desk::common
