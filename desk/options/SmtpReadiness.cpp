#include "outbound/messaging/SmtpReadiness.h"

#include "outbound/messaging/BackgroundCall.h"
#include "outbound/messaging/MessagingOptions.h"

#include "desk/common/Prompter.h"
#include "platform/net/SmtpSession.h"

namespace outbound::messaging {

bool checkSmtpReady(const MessagingOptions &options, const QString &caption)
{
    if (options.smtpServer.isEmpty()) {
        desk::common::prompter().error(caption, QStringLiteral("Opzioni per l'Invio non definite"));
        return false;
    }
    try {
        const platform::net::SmtpSettings settings = options.smtpSettings();
        runInBackground([settings] { platform::net::SmtpSession::test(settings); });
    } catch (const std::exception &) {
        desk::common::prompter().error(
            caption,
            QStringLiteral("Impossibile collegarsi al server SMTP per l'invio dei messaggi.\r\r"
                           "Verificare le impostazioni su Strumenti->Opzioni nella scheda "
                           "\"Configurazione Posta in Uscita\"."));
        return false;
    }
    return true;
}

} // namespace outbound::messaging
