#include "platform/net/MailClientLauncher.h"

#include "platform/net/MailAddress.h"
#include "platform/net/NetError.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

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
    // Heap-held: a mail client that keeps xdg-email waiting past the deadline must not be
    // killed with the object; the process then frees itself when it ends.
    auto *process = new QProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(m_program, args);
    if (!process->waitForStarted(kStartDeadlineMs)) {
        delete process;
        throw NetError(NetError::Kind::Other,
                       QStringLiteral("Impossibile avviare il programma di posta predefinito "
                                      "(%1).")
                           .arg(m_program));
    }
    if (!process->waitForFinished(kHandOverDeadlineMs)) {
        // Still running: the mail client holds the draft in its window. The process frees
        // itself when it ends, in the application's event loop: a worker thread of the pool
        // runs none, so there its signal would never come.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        if (QCoreApplication *app = QCoreApplication::instance();
            app && process->thread() != app->thread())
            process->moveToThread(app->thread());
        return;
    }
    const bool normal = process->exitStatus() == QProcess::NormalExit;
    const int code = process->exitCode();
    delete process;
    if (normal && code == 0)
        return;
    // xdg-email's exit status 3: no mail program it knows how to start on this desktop.
    if (normal && code == 3)
        throw NetError(NetError::Kind::Other,
                       QStringLiteral("Su questo computer non è configurato un programma di "
                                      "posta: il messaggio non è stato preparato."));
    throw NetError(NetError::Kind::Other,
                   QStringLiteral("Il programma di posta predefinito non ha preparato il "
                                  "messaggio (%1, codice di uscita %2).")
                       .arg(m_program)
                       .arg(normal ? code : -1));
}

} // namespace platform::net
