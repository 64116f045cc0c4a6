#include "platform/exchange/SafeFileName.h"

namespace platform::exchange {

QString safeLeafName(const QString &serverFileName)
{
    const qsizetype slash = serverFileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype backslash = serverFileName.lastIndexOf(QLatin1Char('\\'));
    const QString leaf = serverFileName.mid(qMax(slash, backslash) + 1);
    if (leaf.isEmpty() || leaf == QLatin1String(".") || leaf == QLatin1String(".."))
        return QString();
    for (const QChar c : leaf) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F ||
            (c.unicode() >= 0x80 && c.unicode() < 0xA0) || c == QLatin1Char('|'))
            return QString();
    }
    return leaf;
}

} // namespace platform::exchange
