#pragma once

#include <QFont>
#include <QString>

namespace platform::report {

// Positions and sizes of report items are in report units of 1/96 inch, from the top left
// corner of the page's printable area (bands: of the band). Font sizes are in points.
inline constexpr double kUnitsPerInch = 96.0;

constexpr double unitsFromCm(double cm)
{
    return cm / 2.54 * kUnitsPerInch;
}

constexpr double unitsFromPoints(double points)
{
    return points / 72.0 * kUnitsPerInch;
}

// The reports' face: Tahoma where installed, else DejaVu Sans (the layouts were drawn for
// Tahoma's widths).
QFont reportFont(double points, bool bold = false);

// Stored texts break lines with "\r\n" or a lone "\r"; the painter breaks only on "\n".
QString printableText(const QString &text);

} // namespace platform::report
