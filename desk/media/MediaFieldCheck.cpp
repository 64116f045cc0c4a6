/*
 * Checks the length against maxLength first, then hands the text to StorableText::problem for the
 * storability check.
 */
#include "desk/media/MediaFieldCheck.h"

#include "desk/common/StorableText.h"

namespace desk::media {

QString MediaFieldCheck::problem(const QString &caption, const QString &text, int maxLength)
{
    // Length wins: an overlong text reports only the length problem.
    if (maxLength > 0 && text.size() > maxLength)
        return QStringLiteral("«%1»: il testo supera i %2 caratteri ammessi.")
            .arg(caption)
            .arg(maxLength);
    return common::StorableText::problem(caption, text);
}

} // namespace desk::media
