/*
 * Checks, before a sending window goes on, that the options name an SMTP server and that the
 * server answers a connection test. Each failure shows one error message with the caller's caption
 * and returns false.
 */
#include "desk/options/SmtpReadiness.h"

#include "desk/common/BackgroundCall.h"
#include "desk/options/MessagingOptions.h"

#include "desk/common/Prompter.h"
#include "platform/net/SmtpSession.h"

namespace desk::options {

bool checkSmtpReady(const MessagingOptions &options, const QString &caption)
{
    // With no server named there is nothing to test, so the connection is not attempted.
    if (options.smtpServer.isEmpty()) {
        desk::common::prompter().error(caption, QStringLiteral("Opzioni per l'Invio non definite"));
        return false;
    }
    try {
        const platform::net::SmtpSettings settings = options.smtpSettings();
        // The settings are captured by copy, so the worker thread uses its own copy. Any
        // std::exception from building the settings or from the background test lands in the catch
        // below.
        desk::common::runInBackground([settings] { platform::net::SmtpSession::test(settings); });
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

} // namespace desk::options
