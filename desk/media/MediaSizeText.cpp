/*
 * Formats the grid's byte and pixel values with one Italian locale, built once on first use, so
 * "." separates the thousands and "," the decimals whatever the system locale is.
 */
#include "desk/media/MediaSizeText.h"

#include <QLocale>

namespace desk::media {

namespace {

const QLocale &italian()
{
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

} // namespace

QString MediaSizeText::kilobytes(const QVariant &bytes)
{
    if (bytes.isNull() || !bytes.isValid())
        return {};
    // Whole kilobytes, cut towards zero like an integer division.
    const qint64 kb = bytes.toLongLong() / 1024;
    return italian().toString(double(kb), 'f', 2);
}

QString MediaSizeText::pixels(const QVariant &pixels)
{
    if (pixels.isNull() || !pixels.isValid())
        return {};
    return italian().toString(pixels.toLongLong());
}

} // namespace desk::media
