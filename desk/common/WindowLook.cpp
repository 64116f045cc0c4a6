/*
 * Supplies the shared font and colour and sets them on a window. Also estimates title-bar widths
 * and turns stored line breaks into ones Qt displays.
 */
#include "desk/common/WindowLook.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <QWidget>

namespace desk::common {

QFont windowFont()
{
    // Static, so the font database is asked only once, on the first call.
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Tahoma"))
                                      ? QStringLiteral("Tahoma")
                                      : QStringLiteral("DejaVu Sans");
    QFont font(family);
    font.setPointSize(8);
    return font;
}

QColor windowColour()
{
    return QColor(194, 205, 149);
}

void applyWindowLook(QWidget *window)
{
    window->setFont(windowFont());
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, windowColour());
    window->setPalette(palette);
}

int titleBarWidth(const QString &caption)
{
    // Title bars use a bold face, often a size larger than the window font.
    QFont font = windowFont();
    font.setBold(true);
    // 8 pt becomes 10 pt.
    font.setPointSizeF(font.pointSizeF() * 1.25);
    constexpr int kIconAndButtons = 120;
    return QFontMetrics(font).horizontalAdvance(caption) + kIconAndButtons;
}

QString displayText(const QString &text)
{
    QString result = text;
    // "\r\n" has to go first; replacing a lone "\r" first would turn each "\r\n" into two line
    // breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

} // namespace desk::common
