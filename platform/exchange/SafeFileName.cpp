#include "platform/exchange/SafeFileName.h"

#include "platform/exchange/PortalCommand.h"

namespace platform::exchange {

QString safeLeafName(const QString &serverFileName)
{
    // The whole name goes back to the server in a command: a "|" anywhere in it would shift
    // the command's fields, whatever leaf follows.
    if (!PortalCommand::isSendable(serverFileName))
        return QString();
    for (const QChar c : serverFileName) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F ||
            (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return QString();
    }
    const qsizetype slash = serverFileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype backslash = serverFileName.lastIndexOf(QLatin1Char('\\'));
    const QString leaf = serverFileName.mid(qMax(slash, backslash) + 1);
    if (leaf.isEmpty() || leaf == QLatin1String(".") || leaf == QLatin1String(".."))
        return QString();
    return leaf;
}

} // namespace platform::exchange
