#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace platform::exchange {

// A value that cannot go into a field of an exchange command. what() is the Italian message
// for the user (UTF-8), naming the value by `what` ("Il Nome Utente", "Il riferimento
// «V-12»"), never showing a password.
class CommandFieldError : public std::runtime_error {
public:
    explicit CommandFieldError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The texts of the portal's commands of the exchange server, as the server parses them:
// fields separated by "|", the first the command's name; inside one field, values separated
// by "§" (0xA7 of the Windows code page, which the wire carries). Numbers go in plain
// decimal.
//
// A value holding "|", "§", a carriage return or a line feed would shift the fields the
// server reads, and one outside Windows-1252 cannot be sent at all: every builder refuses
// such a value with CommandFieldError before any command exists.
class PortalCommand {
public:
    static constexpr char16_t kValueSeparator = u'\u00A7';

    // True when `value` can be one value of a command field (see above).
    static bool isSendable(const QString &value);
    // Throws CommandFieldError ("<what> contiene caratteri non ammessi ...") when not.
    static void checkSendable(const QString &value, const QString &what);

    static QString loginAgenzia(const QString &user, const QString &password);
    // mode 1: the publication's list, 0: the import's (the digit means something to the
    // server only).
    static QString elencoAnnunci(qint64 agencyId, int mode);
    static QString eliminaAnnuncio(qint64 agencyId, qint64 portalListingId);
    // No portal id: a new listing, whose field stays empty.
    static QString aggiornamentoAnnuncio(qint64 agencyId, std::optional<qint64> portalListingId,
                                         const QString &xmlFileName);
    static QString importaClienti(qint64 agencyId);
    static QString importaRichieste(qint64 agencyId);
    static QString importaAnnuncio(qint64 agencyId, qint64 portalListingId);
    // number counts from 1.
    static QString importaFoto(qint64 agencyId, qint64 portalListingId, int number);
    static QString importaVideo(qint64 agencyId, qint64 portalListingId, int number);
    static QString aggiornaFlagAgenzia(qint64 agencyId);

    // The file transfers of the exchange link, with both names checked as above.
    static QString riceviFile(const QString &serverFile, const QString &localFile);
    static QString sendFile(const QString &localFile, const QString &serverFile);
};

} // namespace platform::exchange
