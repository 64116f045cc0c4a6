#pragma once

#include "outbound/magazines/MagazineQueue.h"
#include "outbound/magazines/MagazineRecord.h"

#include "desk/options/MessagingOptions.h"

#include "desk/media/MediaPaths.h"

#include <QDateTime>

namespace platform::db {
class Transaction;
}
namespace desk::common {
class Progress;
}

namespace outbound::magazines {

// What a sending run ended with; errors while composing or sending are thrown (NetError,
// DbError) and leave DATA_ULT_INVIO as it was.
enum class SendingOutcome {
    Sent,         // the message went and DATA_ULT_INVIO is the time of sending
    NotConnected, // the mail server could not be reached: nothing sent
    MagazineGone, // the message went, but the magazine was deleted meanwhile
};

// "Esegui Invio": the whole queue of one magazine as one e-mail through the agency's mail
// server (one connection; STARTTLS whenever the server offers it): from the agency to the
// magazine's address, with an optional copy; the subject and body of MagazineMailText; for
// each row with FOTO "S" the listing's main photo prepared as PhotoForMail prepares it and
// named after the reference (MagazinePhotoNames, so two listings never share a name). The
// prepared copies are deleted when the run ends, on every path. Progress steps once per
// listing. Then DATA_ULT_INVIO := the time of sending, on the caller's transaction, which the
// caller commits. The network calls run on a worker thread while the GUI thread lets events
// run; the caller keeps the user from re-entering meanwhile.
class MagazineSending {
public:
    MagazineSending(platform::db::Transaction &transaction,
                    const desk::options::MessagingOptions &options,
                    desk::media::MediaPaths mediaPaths, desk::common::Progress &progress);

    // `magazine` with its address and the note as the window shows it; `copyAddress` empty:
    // no copy. The caller has checked the addresses (MagazineChecks::sendingProblem).
    SendingOutcome run(const MagazineRecord &magazine, const QString &copyAddress,
                       const QList<QueueRow> &rows);

    // When run() gave NotConnected: the mail layer's reason, for the log.
    const QString &connectionError() const { return m_connectionError; }
    // The time written to DATA_ULT_INVIO by the last run that sent.
    const QDateTime &sentAt() const { return m_sentAt; }

private:
    platform::db::Transaction &m_transaction;
    desk::options::MessagingOptions m_options;
    desk::media::MediaPaths m_mediaPaths;
    desk::common::Progress &m_progress;
    QString m_connectionError;
    QDateTime m_sentAt;
};

} // namespace outbound::magazines
