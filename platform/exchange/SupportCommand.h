#pragma once

#include <QString>

namespace platform::exchange {

// The support request as the exchange server takes it: "RichiestaAssistenza|" + agency name
// + "§" + VAT number + "§" + e-mail address + "§" + subject + "§" + message + "|", "§" being
// 0xA7 of the Windows code page. Line breaks of the message go as CR LF.
//
// "|" ends the command's field and "§" one of its values for the server, so a text that
// holds them would reach support cut short or shifted; they are replaced by the look-alike
// "¦" and by "S" (the server cannot be told apart from them otherwise). Text that
// Windows-1252 cannot hold is left to the wire, which refuses the whole command.
class SupportCommand {
public:
    static QString richiestaAssistenza(const QString &agencyName, const QString &vatNumber,
                                       const QString &email, const QString &subject,
                                       const QString &message);

    // A value with "|" and "§" replaced as above.
    static QString sendableValue(const QString &value);
};

} // namespace platform::exchange
