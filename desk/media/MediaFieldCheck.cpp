#include "desk/media/MediaFieldCheck.h"

#include "platform/text/Cp1252.h"

namespace desk::media {

QString MediaFieldCheck::problem(const QString &caption, const QString &text, int maxLength)
{
    if (maxLength > 0 && text.size() > maxLength)
        return QStringLiteral("%1: il testo supera i %2 caratteri ammessi.")
            .arg(caption)
            .arg(maxLength);
    try {
        platform::text::encodeCp1252(text);
    } catch (const platform::text::EncodingError &error) {
        return caption + QStringLiteral(": ") + error.message();
    }
    return {};
}

} // namespace desk::media
