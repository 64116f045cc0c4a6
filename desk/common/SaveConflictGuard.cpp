#include "desk/common/SaveConflictGuard.h"

#include "desk/common/Prompter.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace desk::common {

namespace {

// The exclamation icon of the message box.
constexpr int kWarningIcon = 48;
constexpr int kButtonReload = 1;
constexpr int kButtonOverwrite = 2;

} // namespace

SaveConflictGuard::SaveConflictGuard(QString table, QString keyColumn, QStringList columns,
                                     QString changedText)
    : m_table(std::move(table)), m_keyColumn(std::move(keyColumn)), m_columns(std::move(columns)),
      m_changedText(std::move(changedText))
{
}

QString SaveConflictGuard::selectSql(bool lock) const
{
    // Names of the program's own tables and columns, never typed text; the key is bound.
    QString sql = QStringLiteral("select %1 from %2 where %3=:ID")
                      .arg(m_columns.join(QLatin1Char(',')), m_table, m_keyColumn);
    if (lock)
        sql += QStringLiteral(" with lock");
    return sql;
}

namespace {

SaveConflictGuard::Row fetch(platform::db::Transaction &transaction, const QString &sql, int id,
                             qsizetype columns)
{
    platform::db::Query query(transaction, sql);
    query.bindInt(QStringLiteral("ID"), id);
    query.execute();
    // With a lock, fetching the row is what locks it.
    if (!query.next())
        return std::nullopt;
    QVariantList values;
    values.reserve(columns);
    for (int c = 0; c < columns; ++c)
        values.append(query.value(c));
    query.close();
    return values;
}

} // namespace

SaveConflictGuard::Row SaveConflictGuard::read(platform::db::Transaction &transaction, int id) const
{
    return fetch(transaction, selectSql(false), id, m_columns.size());
}

void SaveConflictGuard::remember(Row row)
{
    m_remembered = std::move(row);
}

void SaveConflictGuard::forget()
{
    m_remembered.reset();
}

QString SaveConflictGuard::question() const
{
    return m_changedText +
           QStringLiteral("\r\r«Ricarica»: mostra i dati salvati dall'altra postazione; le "
                          "modifiche fatte in questa finestra vanno perse.\r«Sovrascrivi»: "
                          "salva i dati di questa finestra al posto di quelli dell'altra "
                          "postazione.\r«Annulla»: torna alla finestra senza salvare.");
}

SaveConflictGuard::Decision SaveConflictGuard::confirmSave(platform::db::Transaction &transaction,
                                                           int id, const QString &caption)
{
    if (!m_remembered || !*m_remembered)
        return Decision::Save;
    QVariantList expected = **m_remembered;
    for (;;) {
        Row current;
        {
            platform::db::SavepointScope savepoint(transaction, QStringLiteral("ZELK_GUARD"));
            current = fetch(transaction, selectSql(true), id, m_columns.size());
            if (!current || *current == expected) {
                // Unchanged: the lock stays with the save's transaction. Gone: the editor's
                // UPDATE finds no row and says so.
                savepoint.release();
                return Decision::Save;
            }
            // Leaving the scope drops the lock: the question may stay open a long time.
        }
        const int button = prompter().showMessageBox(caption, question(),
                                                     QString::fromLatin1(kButtons), kWarningIcon);
        if (button == kButtonReload)
            return Decision::Reload;
        if (button != kButtonOverwrite)
            return Decision::Cancel;
        // Over the version the user has just been told of; a newer one is asked about again.
        expected = *current;
    }
}

} // namespace desk::common
