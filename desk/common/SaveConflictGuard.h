#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace platform::db {
class Transaction;
}

namespace desk::common {

// Keeps an editor's save from silently overwriting what another seat committed to the same
// row after the editor loaded it (several seats share one database).
//
// The guard remembers the row as stored, in the columns the editor writes. Just before the
// editor's UPDATE, in the save's own transaction, confirmSave() reads the row again and locks
// it (SELECT ... WITH LOCK). When the row is as remembered, the save goes on, and no other
// seat can change the row until the save's transaction commits or rolls back. When another
// seat changed it, the user is asked (message box titled with the editor's caption):
// "Ricarica" takes the other seat's version (the editor reloads the row, losing its own
// changes), "Sovrascrivi" saves the editor's values over it, "Annulla" goes back to the editor
// with nothing saved. The values compared are the columns the editor writes, so a change of a
// column the editor leaves alone (a portal flag, say) is no conflict; for a table whose
// dependent rows the editor writes too (a request's towns), list its DATA_ULT_MODIFICA,
// which the database moves at every change of the row.
//
// In an editor of one row:
//   SaveConflictGuard m_guard{"CLIENTI", "ID_CLIENTE", {"DESCR", ...},
//                             "Il cliente è stato modificato da un'altra postazione ..."};
//   loading row id:  m_guard.remember(tx, id); then read the row to show (in this order: a
//                    change between the two is then taken for a conflict, never missed);
//                    a new record: m_guard.forget();
//   saving row id:   switch (m_guard.confirmSave(tx, id, windowTitle())) {
//                    case Decision::Reload: reload the row; return;
//                    case Decision::Cancel: return;
//                    case Decision::Save: break; }
//                    ... the UPDATE (or the INSERT of a new row, which needs no confirmSave) ...
//                    const auto written = m_guard.read(tx, id); // before the commit: the row
//                    tx.commitRetaining();                       // is still locked by the save
//                    m_guard.remember(written);
// A save that fails after confirmSave() rolls back as usual, which also drops the lock.
//
// Database errors come as platform::db::DbError; a row held by another seat's unfinished save
// is a lock conflict (the Italian message of DbError). GUI thread only (it asks the prompter).
class SaveConflictGuard {
public:
    enum class Decision {
        Save,   // go on with the UPDATE (the row is locked by the save's transaction)
        Reload, // the user takes the other seat's version: reload the row, save nothing
        Cancel, // back to the editor, nothing saved
    };
    // The row's values in the guarded columns, in their order; nullopt: no such row.
    using Row = std::optional<QVariantList>;

    // table and columns are identifiers of the program's own, never typed text. changedText
    // opens the question: "L'annuncio è stato modificato da un'altra postazione ...".
    SaveConflictGuard(QString table, QString keyColumn, QStringList columns, QString changedText);

    // The row as the transaction sees it now (committed rows, and the transaction's own).
    Row read(platform::db::Transaction &transaction, int id) const;
    void remember(Row row);
    void remember(platform::db::Transaction &transaction, int id)
    {
        remember(read(transaction, id));
    }
    // A new record: nothing to compare until its first save is remembered.
    void forget();
    bool remembers() const { return m_remembered.has_value(); }

    // In the save's transaction, before its UPDATE of row id (see above). Save when the row is
    // as remembered, when nothing is remembered, when the row is gone (the UPDATE then finds
    // no row, which the editor reports) or when the user chose "Sovrascrivi".
    Decision confirmSave(platform::db::Transaction &transaction, int id, const QString &caption);

    // The question's buttons, by number as the message box returns them.
    static constexpr const char *kButtons = "Ricarica;Sovrascrivi;Annulla";
    QString question() const;

private:
    QString selectSql(bool lock) const;

    QString m_table;
    QString m_keyColumn;
    QStringList m_columns;
    QString m_changedText;
    // What the editor showed or last saved; nullopt: nothing to guard (a new record).
    std::optional<Row> m_remembered;
};

} // namespace desk::common
