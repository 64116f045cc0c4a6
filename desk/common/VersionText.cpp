/*
 * Parses dotted version texts into 32-bit parts and compares them part by part, treating missing
 * parts of the shorter one as zeros. A text that fails to parse gives no order, which
 * isNewerVersion treats as not newer.
 */
#include "desk/common/VersionText.h"

#include <QStringList>

namespace desk::common {

std::optional<QList<quint32>> versionParts(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QList<quint32> parts;
    for (const QString &part : trimmed.split(QLatin1Char('.'))) {
        // Two dots in a row, or a leading or trailing dot, make an empty part.
        if (part.isEmpty())
            return std::nullopt;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        bool ok = false;
        const quint32 value = part.toUInt(&ok);
        // A part made only of digits but beyond 32 bits fails here.
        if (!ok)
            return std::nullopt;
        parts.append(value);
    }
    return parts;
}

std::optional<int> compareVersions(const QString &a, const QString &b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    if (!left || !right)
        return std::nullopt;
    const qsizetype count = qMax(left->size(), right->size());
    for (qsizetype i = 0; i < count; ++i) {
        // For "1.10" against "1.9.0", the first parts are equal and then 10 > 9 gives 1; for "1.2"
        // against "1.2.0", the last step compares 0 with 0 and gives 0.
        const quint32 x = i < left->size() ? left->at(i) : 0;
        const quint32 y = i < right->size() ? right->at(i) : 0;
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

bool isNewerVersion(const QString &candidate, const QString &current)
{
    const std::optional<int> order = compareVersions(candidate, current);
    return order && *order > 0;
}

} // namespace desk::common
