#include "platform/report/RenderContext.h"

namespace platform::report {

QFont RenderContext::deviceFont(const QFont &font) const
{
    QFont scaled(font);
    scaled.setPointSizeF(font.pointSizeF() / scale());
    // Hinting would snap glyphs to the scaled-down grid and change the widths measured.
    scaled.setHintingPreference(QFont::PreferNoHinting);
    return scaled;
}

} // namespace platform::report
