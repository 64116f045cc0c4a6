/*
 * Checks whether a text encodes to Windows-1252; if it does not, names the field and the character
 * the encoder stopped at.
 */
#include "desk/common/StorableText.h"

#include "platform/text/Cp1252.h"

namespace desk::common {

QString StorableText::problem(const QString &caption, const QString &text)
{
    qsizetype bad = -1;
    if (platform::text::tryEncodeCp1252(text, nullptr, &bad))
        return {};
    return QStringLiteral("«%1»: il carattere «%2» non è ammesso.")
        .arg(caption, platform::text::characterAt(text, bad));
}

} // namespace desk::common
