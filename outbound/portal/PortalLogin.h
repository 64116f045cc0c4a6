#pragma once

#include "platform/exchange/AgencyLogin.h"

#include <QString>

#include <optional>

namespace outbound::portal {

// The field a refused login gives the focus to.
enum class LoginField { None, User, Password };

struct PortalLoginOutcome {
    std::optional<platform::exchange::AgencyLogin> agency; // none: refused, and said so
    LoginField focus = LoginField::None;
};

// The login of the publication and of the import with the agency's portal account, its
// messages under `title` (the form's caption): an empty user name or password, a value that
// cannot go into the command, a failed "LoginAgenzia" ("Impossibile connettersi al server di
// Zelk") and unknown credentials are refused and said. GUI thread only.
PortalLoginOutcome loginToPortal(const QString &title, const QString &user,
                                 const QString &password);

} // namespace outbound::portal
