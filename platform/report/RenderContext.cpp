#include "platform/report/RenderContext.h"

namespace platform::report {

QFont RenderContext::deviceFont(const QFont &font) const
{
    QFont scaled(font);
    scaled.setPointSizeF(font.pointSizeF() / scale());
    // Hinting would snap glyphs to the scaled-down grid and change the widths measured.
    scaled.setHintingPreference(QFont::PreferNoHinting);
    // Ligatures would turn "fi" into one glyph, which a reader of the PDF cannot search for.
    scaled.setStyleStrategy(QFont::PreferNoShaping);
    return scaled;
}

} // namespace platform::report
