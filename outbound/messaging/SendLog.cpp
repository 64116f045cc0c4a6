/*
 * Checks and writes RICHIESTE_EMAIL rows. problem() runs before a message is sent and write()
 * after it, and each insert is committed at once through the caller's transaction.
 */
#include "outbound/messaging/SendLog.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/text/Cp1252.h"

namespace outbound::messaging {

QString SendLog::problem(const SendLogEntry &entry)
{
    // The checks run in order: recipient length, subject length, then the code page of recipient,
    // subject and body. The first that fails is returned, so a 65-character recipient gives the
    // first text. Lengths count UTF-16 units.
    if (entry.recipient.size() > kRecipientLength)
        return QStringLiteral("Il destinatario \"%1\" supera i %2 caratteri registrabili.")
            .arg(entry.recipient)
            .arg(kRecipientLength);
    if (entry.subject.size() > kSubjectLength)
        return QStringLiteral("L'oggetto supera i %1 caratteri registrabili.").arg(kSubjectLength);
    for (const QString *text : {&entry.recipient, &entry.subject, &entry.body}) {
        if (!platform::text::isCp1252Text(*text))
            return QStringLiteral("Il messaggio contiene caratteri che non possono essere "
                                  "registrati nell'elenco degli invii.");
    }
    return {};
}

void SendLog::write(platform::db::Transaction &transaction, const SendLogEntry &entry)
{
    platform::db::Query insert(
        transaction,
        QStringLiteral("INSERT INTO RICHIESTE_EMAIL (ID_ANNUNCIO_IMMOBILE, ID_RICHIESTA, DATA_ORA, "
                       "TIPO, EMAIL, OGGETTO, CORPO, PREZZO) VALUES (:ID_ANNUNCIO_IMMOBILE, "
                       ":ID_RICHIESTA, :DATA_ORA, :TIPO, :EMAIL, :OGGETTO, :CORPO, :PREZZO)"));
    insert.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), entry.listingId);
    insert.bindInt(QStringLiteral("ID_RICHIESTA"), entry.requestId);
    insert.bindTimestamp(QStringLiteral("DATA_ORA"), entry.sentAt);
    insert.bindText(QStringLiteral("TIPO"), QString(entry.type));
    insert.bindText(QStringLiteral("EMAIL"), entry.recipient);
    insert.bindText(QStringLiteral("OGGETTO"), entry.subject);
    insert.bindMemo(QStringLiteral("CORPO"), entry.body);
    insert.bindDouble(QStringLiteral("PREZZO"), entry.price);
    insert.execute();
    // commitRetaining makes the row permanent while keeping the transaction usable for the next
    // row of the run; if execute throws, nothing is committed here.
    transaction.commitRetaining();
}

} // namespace outbound::messaging
