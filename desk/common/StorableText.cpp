#include "desk/common/StorableText.h"

#include "platform/text/Cp1252.h"

namespace desk::common {

QString StorableText::problem(const QString &caption, const QString &text)
{
    qsizetype bad = -1;
    if (platform::text::tryEncodeCp1252(text, nullptr, &bad))
        return {};
    // A character beyond the first 65536 comes as two halves: both are shown.
    const qsizetype length = text.at(bad).isHighSurrogate() && bad + 1 < text.size() ? 2 : 1;
    return QStringLiteral("«%1»: il carattere «%2» non è ammesso.")
        .arg(caption, text.mid(bad, length));
}

} // namespace desk::common
