/*
 * Turns dotted version texts into lists of numbers and compares the server's version with the
 * program's own part by part. The shorter list counts as padded with zeros, and any malformed
 * candidate makes the comparison answer "not newer".
 */
#include "desk/updates/VersionText.h"

#include <QStringList>

namespace desk::updates {

std::optional<QList<quint32>> versionParts(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QList<quint32> parts;
    for (const QString &part : trimmed.split(QLatin1Char('.'))) {
        if (part.isEmpty())
            return std::nullopt;
        // Only ASCII digits pass, so a part with a sign, a blank or another digit system makes the
        // whole text no version.
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        bool ok = false;
        const quint32 value = part.toUInt(&ok);
        // With the digits already checked, the conversion fails only above 32 bits, e.g.
        // "4294967296".
        if (!ok)
            return std::nullopt;
        parts.append(value);
    }
    return parts;
}

bool isNewerVersion(const QString &candidate, const QString &current)
{
    const auto next = versionParts(candidate);
    if (!next)
        return false;
    const auto own = versionParts(current);
    if (!own)
        return candidate.trimmed() > current.trimmed();
    const qsizetype count = qMax(next->size(), own->size());
    for (qsizetype i = 0; i < count; ++i) {
        // Missing parts read as 0. "1.10" against "1.9" decides at index 1 (10 > 9, newer). "1.2"
        // against "1.2.0" never differs and ends at the final false.
        const quint32 a = i < next->size() ? next->at(i) : 0;
        const quint32 b = i < own->size() ? own->at(i) : 0;
        if (a != b)
            return a > b;
    }
    return false;
}

} // namespace desk::updates
