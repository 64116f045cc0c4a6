/*
 * parse splits on commas, trims each part, skips empty ones, accepts only digits forming a
 * positive int and keeps the first position of repeated IDs; join writes them back with commas and
 * no spaces.
 */
#include "outbound/sheets/SheetIds.h"

#include <QSet>
#include <QStringList>

#include <stdexcept>

namespace outbound::sheets {

QList<int> SheetIds::parse(const QString &list)
{
    QList<int> ids;
    QSet<int> seen;
    for (const QString &part : list.split(u',')) {
        const QString item = part.trimmed();
        if (item.isEmpty())
            continue;
        bool ok = true;
        // Digits are checked before toInt so that a sign such as "+5" is rejected; "0" passes but
        // fails the id test, and a number too large fails toInt. " 12, 7,,12" gives [12, 7].
        for (const QChar c : item)
            ok = ok && c >= u'0' && c <= u'9';
        const int id = ok ? item.toInt(&ok) : 0;
        if (!ok || id <= 0)
            throw std::invalid_argument(
                QStringLiteral("Elenco di codici non valido: \"%1\"").arg(item).toStdString());
        if (!seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    return ids;
}

QString SheetIds::join(const QList<int> &ids)
{
    QStringList parts;
    for (const int id : ids)
        parts << QString::number(id);
    return parts.join(u',');
}

} // namespace outbound::sheets
