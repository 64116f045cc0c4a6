/*
 * Drives one sending run. It opens the channel and asks the caller's prepare function for each
 * row's message. A refused message is shown and skipped; any other is sent, stamped and logged one
 * at a time through SendLog in the caller's transaction. The result tells how far the run got, and
 * the first exception ends the loop.
 */
#include "outbound/messaging/MailingRun.h"

#include "outbound/messaging/SendLog.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/ProgressScope.h"
#include "desk/common/Prompter.h"

#include <QDateTime>
#include <QScopeGuard>

#include <utility>

namespace outbound::messaging {

MailingRun::MailingRun(platform::db::Transaction &transaction, MessageChannel &channel,
                       desk::common::Progress &progress, desk::common::Prompter &prompter,
                       QString caption)
    : m_transaction(transaction), m_channel(channel), m_progress(progress), m_prompter(prompter),
      m_caption(std::move(caption))
{
}

MailingResult MailingRun::run(const QList<int> &rowIds, const Prepare &prepare,
                              const QString &progressCaption)
{
    MailingResult result;
    result.selected = int(rowIds.size());
    desk::common::ProgressScope progress(m_progress, progressCaption, int(rowIds.size()));
    const QString refusal = m_channel.open();
    // The guard closes the channel on every return, including when open() refused.
    const auto closeChannel = qScopeGuard([this] { m_channel.close(); });
    if (!refusal.isEmpty()) {
        m_prompter.error(m_caption, refusal);
        return result;
    }
    result.started = true;
    for (int rowId : rowIds) {
        OutgoingMessage message = prepare(rowId);
        // A message the window already refused keeps its own reason; otherwise a log row that
        // could not be written refuses it before it leaves.
        if (message.refusal.isEmpty())
            message.refusal = SendLog::problem(message.log);
        if (!message.refusal.isEmpty()) {
            m_prompter.error(m_caption, message.refusal);
            progress.step();
            continue;
        }
        try {
            m_channel.send(message);
            message.log.sentAt = QDateTime::currentDateTime();
            SendLog::write(m_transaction, message.log);
        } catch (...) {
            // A throw from send or write stops the run, and this row is neither counted nor listed
            // as sent.
            result.error = desk::common::exceptionText(std::current_exception());
            break;
        }
        ++result.sent;
        result.sentRowIds.append(rowId);
        progress.step();
    }
    return result;
}

} // namespace outbound::messaging
