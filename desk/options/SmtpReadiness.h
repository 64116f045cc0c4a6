#pragma once

#include <QString>

namespace desk::options {

struct MessagingOptions;

// The mail-server check a sending window makes when it is shown: no server in the options
// gives "Opzioni per l'Invio non definite", a failed connection test the connection message,
// both with the error icon and the window's caption. True when the server answered. The test
// runs on a worker thread while the GUI thread keeps painting; the caller keeps the user from
// re-entering meanwhile.
bool checkSmtpReady(const MessagingOptions &options, const QString &caption);

} // namespace desk::options
