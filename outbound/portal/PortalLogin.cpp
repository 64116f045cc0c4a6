/*
 * Checks the agency's portal credentials before a publication or import. The fields are validated
 * locally first, then the login command is sent and its reply is parsed into the agency. Each
 * refusal shows its message through the prompter and returns no agency with the field to focus.
 * The checks run in order, so only the first failure is reported.
 */
#include "outbound/portal/PortalLogin.h"

#include "outbound/portal/PortalExchange.h"

#include "desk/common/Prompter.h"
#include "platform/exchange/PortalCommand.h"

namespace outbound::portal {

using platform::exchange::AgencyLogin;
using platform::exchange::PortalCommand;

PortalLoginOutcome loginToPortal(const QString &title, const QString &user, const QString &password)
{
    desk::common::Prompter &ask = desk::common::prompter();
    if (user.isEmpty()) {
        ask.error(title, QStringLiteral("Immettere un Nome Utente"));
        return {std::nullopt, LoginField::User};
    }
    if (password.isEmpty()) {
        ask.error(title, QStringLiteral("Immettere una Password"));
        return {std::nullopt, LoginField::Password};
    }
    QString command;
    try {
        // The user name is checked on its own first, so a value the command cannot carry is blamed
        // on the user field; any error loginAgenzia raises afterwards is taken as the password's.
        PortalCommand::checkSendable(user, QStringLiteral("Il Nome Utente"));
    } catch (const platform::exchange::CommandFieldError &error) {
        ask.error(title, error.message());
        return {std::nullopt, LoginField::User};
    }
    try {
        command = PortalCommand::loginAgenzia(user, password);
    } catch (const platform::exchange::CommandFieldError &error) {
        ask.error(title, error.message());
        return {std::nullopt, LoginField::Password};
    }
    const platform::exchange::ExchangeReply reply = PortalExchange::send(command);
    if (!reply.succeeded()) {
        PortalExchange::tellFailure(reply, title,
                                    QStringLiteral("Impossibile connettersi al server di Zelk"));
        // A failed connection points at neither field.
        return {std::nullopt, LoginField::None};
    }
    const AgencyLogin agency = AgencyLogin::parse(reply.text);
    if (!agency.knownAgency()) {
        ask.error(title, QStringLiteral("Le credenziali usate non corrispondono ad alcuna Agenzia "
                                        "registrata su Vetrinova"));
        return {std::nullopt, LoginField::User};
    }
    return {agency, LoginField::None};
}

} // namespace outbound::portal
