/*
 * Turns an error code from the component's (error, location) pairs into an Italian message. The
 * component's own codes are looked up first, then the errno values a path commonly meets, and any
 * other number falls back to the system's own text with the number appended.
 */
#include "platform/filesecurity/SecurityCodes.h"

#include <cerrno>
#include <cstring>

namespace platform::filesecurity {

QString securityErrorText(quint32 error)
{
    // The component's own codes sit at the top of the quint32 range, far above errno numbers, so
    // checking them first never hides an errno.
    switch (error) {
    case kNoError:
        return QStringLiteral("nessun errore");
    case kNoAccessLists:
        return QStringLiteral("il file system non gestisce le liste di accesso (ACL)");
    case kEmptyAccessList:
        return QStringLiteral("la lista di accesso è vuota");
    case kRightsNotRead:
        return QStringLiteral("i diritti attuali non sono stati letti, quindi non vengono "
                              "riscritti");
    case kRightsNotExpressible:
        return QStringLiteral("un diritto richiesto non è esprimibile con le ACL POSIX");
    default:
        break;
    }
    // The errors a path commonly meets, in Italian; any other in the system's own words.
    switch (static_cast<int>(error)) {
    case ENOENT: // also kNoCurrentPath
        return QStringLiteral("il percorso non esiste");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non è una cartella");
    case EACCES:
        return QStringLiteral("accesso negato");
    case EPERM:
        return QStringLiteral("operazione non permessa (occorrono i diritti di root o del "
                              "proprietario)");
    case EROFS:
        return QStringLiteral("il file system è di sola lettura");
    case ENOTSUP:
        return QStringLiteral("il file system non gestisce le liste di accesso (ACL)");
    case ELOOP:
        return QStringLiteral("troppi collegamenti simbolici nel percorso");
    case ENAMETOOLONG:
        return QStringLiteral("il percorso è troppo lungo");
    default:
        break;
    }
    // Fallback for the rest: an error of 28 gives the strerror text for 28, decoded from the local
    // 8-bit encoding, followed by " (errore 28)".
    return QString::fromLocal8Bit(std::strerror(static_cast<int>(error))) +
           QStringLiteral(" (errore %1)").arg(error);
}

} // namespace platform::filesecurity
