/*
 * Helpers shared by report drawing: a font factory with a fallback face, and a line-break
 * normaliser.
 */
#include "platform/report/ReportUnits.h"

#include <QFontDatabase>

namespace platform::report {

QFont reportFont(double points, bool bold)
{
    // Looked up once, on the first call; a face installed later is not picked up.
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Tahoma"))
                                      ? QStringLiteral("Tahoma")
                                      : QStringLiteral("DejaVu Sans");
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString printableText(const QString &text)
{
    QString result = text;
    // The pair goes first, or each "\r\n" would become two line breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

} // namespace platform::report
