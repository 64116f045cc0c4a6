#include "desk/common/EditorSession.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/Prompter.h"
#include "desk/common/RecordGoneError.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QtGlobal>

namespace desk::common {

namespace {

// Apart from the stores' own savepoints, which nest inside it.
const QString kSavepoint = QStringLiteral("ZELK_EDITOR_SESSION");

} // namespace

EditorSession::EditorSession(platform::db::Database &database, QString table, QString keyColumn,
                             QStringList columns, EditorTexts texts)
    : m_transaction(std::make_unique<platform::db::Transaction>(database)),
      m_guard(std::move(table), std::move(keyColumn), std::move(columns), texts.changed),
      m_texts(std::move(texts))
{
}

EditorSession::~EditorSession()
{
    close();
}

void EditorSession::remember(int recordId)
{
    m_guard.remember(*m_transaction, recordId);
}

void EditorSession::forget()
{
    m_guard.forget();
}

QString EditorSession::failureText(const QString &error) const
{
    return m_texts.notSaved + QStringLiteral(": nessun dato è stato memorizzato.\n\n") + error;
}

SaveOutcome EditorSession::save(int recordId, const QString &caption, const Store &store,
                                const HandOver &handOver)
{
    using Decision = SaveConflictGuard::Decision;
    Decision decision = Decision::Save;
    int savedId = 0;
    SaveConflictGuard::Row written;
    bool committing = false;
    try {
        {
            // The check, the row lock it takes and the store's statements go together when
            // the save does not go through.
            platform::db::SavepointScope scope(*m_transaction, kSavepoint);
            if (recordId != 0)
                decision = m_guard.confirmSave(*m_transaction, recordId, caption);
            if (decision == Decision::Save) {
                savedId = store(*m_transaction);
                // Before the commit: the row is still locked by this save.
                written = m_guard.read(*m_transaction, savedId);
                scope.release();
            }
        }
        if (decision == Decision::Cancel)
            return SaveOutcome::Cancelled;
        if (decision == Decision::Reload) {
            // The other seat's version replaces the window's changes, pending rows included.
            discard();
            return SaveOutcome::Reloaded;
        }
        committing = true;
        m_transaction->commitRetaining();
    } catch (const Refused &) {
        return SaveOutcome::Failed;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A failed commit leaves the statements pending: a later save must not commit them.
        if (committing) {
            try {
                if (m_transaction->isActive())
                    m_transaction->rollbackRetaining();
            } catch (const std::exception &e) {
                qWarning("Zelk: rollback after a failed save: %s", e.what());
            }
        }
        try {
            std::rethrow_exception(error);
        } catch (const RecordGoneError &) {
            prompter().error(caption, m_texts.gone);
        } catch (...) {
            prompter().error(caption, failureText(exceptionText(error)));
        }
        return SaveOutcome::Failed;
    }
    m_guard.remember(written);
    m_savedId = savedId;
    if (handOver)
        handOver(savedId);
    return SaveOutcome::Saved;
}

void EditorSession::discard()
{
    m_transaction->rollbackRetaining();
}

void EditorSession::close() noexcept
{
    try {
        if (m_transaction->isActive())
            m_transaction->rollback();
    } catch (const std::exception &e) {
        qWarning("Zelk: rolling back an editor's transaction: %s", e.what());
    }
}

} // namespace desk::common
