#pragma once

#include "outbound/messaging/MessageChannel.h"

#include <QList>
#include <QString>

#include <functional>

namespace desk::common {
class Progress;
class Prompter;
} // namespace desk::common

namespace platform::db {
class Transaction;
}

namespace outbound::messaging {

// What a sending run did.
struct MailingResult {
    bool started = false;  // false: it ended before the first message (open() refused)
    int selected = 0;      // rows it went through
    int sent = 0;          // messages gone (and logged)
    QList<int> sentRowIds; // their rows, in order
    QString error;         // not empty: the error that stopped the run
};

// The loop of a sending run, without a window: opens the channel; for each selected row
// prepares its message (the window's function), passes over a refused one after showing why,
// checks that its log row can be written, sends it and writes and commits its log row at once;
// stops at the first message that does not go. The progress steps once per row. The messages
// of refused rows go through the prompter with the window's caption; the end-of-run messages
// are the window's.
class MailingRun {
public:
    using Prepare = std::function<OutgoingMessage(int rowId)>;

    MailingRun(platform::db::Transaction &transaction, MessageChannel &channel,
               desk::common::Progress &progress, desk::common::Prompter &prompter, QString caption);

    MailingResult run(const QList<int> &rowIds, const Prepare &prepare,
                      const QString &progressCaption);

private:
    platform::db::Transaction &m_transaction;
    MessageChannel &m_channel;
    desk::common::Progress &m_progress;
    desk::common::Prompter &m_prompter;
    QString m_caption;
};

} // namespace outbound::messaging
