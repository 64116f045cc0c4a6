/*
 * Builds one e-mail that holds a magazine's whole queue, attaches each row's prepared main photo,
 * sends it over a single SMTP session and records the sending time on the caller's transaction.
 * run() connects first, so a server that cannot be reached gives NotConnected before any photo is
 * prepared or DATA_ULT_INVIO is touched. The photos vector keeps every PhotoForMail alive until
 * send() has read the attached files.
 */
#include "outbound/magazines/MagazineSending.h"

#include "outbound/magazines/MagazineMailText.h"
#include "outbound/magazines/MagazineStore.h"

#include "desk/common/BackgroundCall.h"
#include "desk/media/PhotoForMail.h"

#include "desk/common/ProgressScope.h"
#include "platform/net/NetError.h"
#include "platform/net/SmtpSession.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace outbound::magazines {

using desk::common::runInBackground;
using desk::media::PhotoForMail;

MagazineSending::MagazineSending(platform::db::Transaction &transaction,
                                 const desk::options::MessagingOptions &options,
                                 desk::media::MediaPaths mediaPaths,
                                 desk::common::Progress &progress)
    : m_transaction(transaction), m_options(options), m_mediaPaths(std::move(mediaPaths)),
      m_progress(progress)
{
}

SendingOutcome MagazineSending::run(const MagazineRecord &magazine, const QString &copyAddress,
                                    const QList<QueueRow> &rows)
{
    platform::net::MailMessage mail;
    mail.from = {m_options.agencyName, m_options.agencyEmail};
    mail.subject = MagazineMailText::subject(m_options.agencyName);
    mail.to = {{QString(), magazine.email}};
    if (!copyAddress.isEmpty())
        mail.cc = {{QString(), copyAddress}};

    MagazineQueue queue(m_transaction);
    // The prepared photos live until the message has gone; their copies go with them.
    std::vector<std::unique_ptr<PhotoForMail>> photos;
    MagazinePhotoNames names;
    platform::net::SmtpSession session(m_options.smtpSettings());
    // One instant is handed to send() and also written to m_sentAt and DATA_ULT_INVIO, so sentAt()
    // matches what the database holds.
    const QDateTime now = QDateTime::currentDateTime();
    {
        // The scope's total is the row count, and each row steps once whether or not it gets a
        // photo.
        desk::common::ProgressScope progress(m_progress, QStringLiteral("Invio EMail"),
                                             int(rows.size()));
        try {
            // Only the connection is inside this try, so only a NetError from connect() becomes
            // NotConnected; errors from send() reach the caller.
            runInBackground([&session] { session.connect(); });
        } catch (const platform::net::NetError &error) {
            m_connectionError = error.message();
            return SendingOutcome::NotConnected;
        }
        for (const QueueRow &row : rows) {
            if (row.attachesPhoto()) {
                const QString stored = queue.mainPhoto(row.listingId);
                // A row whose listing has no stored main photo, or whose photo could not be
                // prepared (empty path), adds no attachment.
                if (!stored.isEmpty()) {
                    auto photo = std::make_unique<PhotoForMail>(m_mediaPaths.resolve(stored));
                    if (!photo->path().isEmpty()) {
                        // A re-encoded copy is a JPEG whatever the original was.
                        const QString suffix = photo->isTemporaryCopy()
                                                   ? QStringLiteral("jpg")
                                                   : QFileInfo(photo->path()).suffix();
                        const QString extension =
                            suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
                        mail.attachments << platform::net::MailAttachment{
                            photo->path(), names.take(row.reference, extension)};
                        photos.push_back(std::move(photo));
                    }
                }
            }
            progress.step();
        }
        mail.text = MagazineMailText::body(MagazineMailText::bodyLines(magazine.note, rows));
        // The worker captures session and mail by reference, so both must stay alive until this
        // call returns.
        runInBackground([&session, &mail, now] { session.send(mail, now); });
        session.close();
    }
    // Reached only when send() returned without throwing; a throw leaves m_sentAt and
    // DATA_ULT_INVIO as they were.
    m_sentAt = now;
    const bool recorded = MagazineStore(m_transaction).setLastSending(magazine.id, now);
    // Zero updated rows means the magazine was deleted while the mail went out; the message is not
    // recalled.
    return recorded ? SendingOutcome::Sent : SendingOutcome::MagazineGone;
}

} // namespace outbound::magazines
