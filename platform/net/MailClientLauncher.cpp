#include "platform/net/MailClientLauncher.h"

#include "platform/net/MailAddress.h"
#include "platform/net/NetError.h"

#include <QProcess>

#include <utility>

namespace platform::net {

MailClientLauncher::MailClientLauncher(QString program) : m_program(std::move(program)) {}

QStringList MailClientLauncher::arguments(const MailDraft &draft, const QStringList &bcc)
{
    if (draft.to.isEmpty() && bcc.isEmpty())
        throw NetError(NetError::Kind::BadMessage,
                       QStringLiteral("Nessun destinatario per il messaggio."));
    for (const QString &address : draft.to + bcc)
        if (!isValidMailAddress(address))
            throw NetError(NetError::Kind::BadMessage,
                           QStringLiteral("L'indirizzo EMail \"%1\" non è valido.").arg(address));
    QStringList arguments{QStringLiteral("--utf8")};
    if (!draft.subject.isEmpty())
        arguments << QStringLiteral("--subject") << draft.subject;
    if (!draft.body.isEmpty())
        arguments << QStringLiteral("--body") << draft.body;
    for (const QString &address : bcc)
        arguments << QStringLiteral("--bcc") << address;
    arguments += draft.to;
    return arguments;
}

void MailClientLauncher::compose(const MailDraft &draft, const QStringList &bcc) const
{
    const QStringList args = arguments(draft, bcc);
    if (!QProcess::startDetached(m_program, args))
        throw NetError(NetError::Kind::Other,
                       QStringLiteral("Impossibile avviare il programma di posta predefinito "
                                      "(%1).")
                           .arg(m_program));
}

} // namespace platform::net
