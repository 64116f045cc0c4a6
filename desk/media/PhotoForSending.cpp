/*
 * Prepares a photo for sending. The constructor checks the file, decodes it without applying its
 * orientation tag, and then either points at the stored file or has writeCopy write a private
 * copy, scaled when the photo is wider than maxWidth. The destructor deletes the file only when
 * m_temporary is set, and that flag is set only after a copy was written, so the stored file is
 * not removed by it.
 */
#include "desk/media/PhotoForSending.h"

#include "desk/common/SystemPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace desk::media {

namespace {

bool isJpegName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

// A new private file holding the photo as the rules send it, or an empty text.
QString writeCopy(const QString &photoPath, const QImage &image, const PhotoSendingRules &rules)
{
    QString copy;
    try {
        // createTempFile throws SystemPathError when there is no private temporary folder; that
        // case gives no photo instead of an exception.
        copy = common::createTempFile(QStringLiteral(".jpg"));
    } catch (const common::SystemPathError &) {
        return QString(); // no private temporary folder: the photo stays behind
    }
    bool written = false;
    if (image.width() <= rules.maxWidth) {
        // The temporary file already exists and QFile::copy does not overwrite, so it is removed
        // first.
        QFile::remove(copy);
        written = QFile::copy(photoPath, copy);
    } else {
        // The height comes from scaledHeight, so IgnoreAspectRatio keeps that rounding;
        // FastTransformation takes the nearest pixels instead of blending.
        const QImage scaled = image.scaled(
            rules.maxWidth,
            PhotoForSending::scaledHeight(image.width(), image.height(), rules.maxWidth),
            Qt::IgnoreAspectRatio, Qt::FastTransformation);
        written = scaled.save(copy, "JPEG", rules.jpegQuality);
    }
    if (written)
        return copy;
    QFile::remove(copy);
    return QString();
}

} // namespace

int PhotoForSending::scaledHeight(int width, int height, int maxWidth)
{
    // Example: 3000×2000 made 800 wide gives 2000×800/3000 = 533.33, rounded to 533; a 10000×1
    // photo gives 0.08, raised to 1. nearbyint rounds half to even in the default rounding mode.
    return qMax(1, int(std::nearbyint(double(height) * maxWidth / width)));
}

PhotoForSending::PhotoForSending(const QString &photoPath, const PhotoSendingRules &rules)
{
    if (photoPath.isEmpty() || !QFileInfo(photoPath).isFile())
        return;
    if (rules.jpegOnly && !isJpegName(photoPath))
        return;
    QImageReader reader(photoPath);
    // The pixels are read as stored, so the width tested against maxWidth is the file's own width,
    // with no rotation applied.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    if (image.width() <= rules.maxWidth && !rules.copyNarrow) {
        m_path = photoPath;
        m_name = QFileInfo(photoPath).fileName();
        return;
    }
    m_path = writeCopy(photoPath, image, rules);
    if (m_path.isEmpty())
        return;
    m_temporary = true;
    // A narrow photo copied only because of copyNarrow keeps the copy's own file name, even when
    // scaledName is set.
    const bool scaled = image.width() > rules.maxWidth;
    m_name =
        scaled && !rules.scaledName.isEmpty() ? rules.scaledName : QFileInfo(m_path).fileName();
}

PhotoForSending::~PhotoForSending()
{
    if (m_temporary)
        QFile::remove(m_path);
}

} // namespace desk::media
