#include "outbound/portal/PhotoForUpload.h"

#include "desk/common/SystemPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace outbound::portal {

namespace {

bool isJpegName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

// The copy's contents: a scaled JPEG, or the file's own bytes.
bool writeCopy(const QString &source, const QString &target)
{
    QImageReader reader(source);
    const QSize size = reader.size();
    if (!size.isValid() && !reader.canRead())
        return false;
    if (size.isValid() && size.width() <= PhotoForUpload::kMaxWidth) {
        QFile::remove(target);
        return QFile::copy(source, target);
    }
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    if (image.width() <= PhotoForUpload::kMaxWidth) {
        QFile::remove(target);
        return QFile::copy(source, target);
    }
    const QImage scaled = image.scaled(PhotoForUpload::kMaxWidth,
                                       PhotoForUpload::scaledHeight(image.width(), image.height()),
                                       Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return scaled.save(target, "JPEG", PhotoForUpload::kJpegQuality);
}

} // namespace

int PhotoForUpload::scaledHeight(int width, int height)
{
    return qMax(1, int(std::nearbyint(double(height) * kMaxWidth / width)));
}

PhotoForUpload::PhotoForUpload(const QString &photoPath)
{
    if (!isJpegName(photoPath) || !QFileInfo(photoPath).isFile())
        return;
    QString copy;
    try {
        copy = desk::common::createTempFile(QStringLiteral(".jpg"));
    } catch (const desk::common::SystemPathError &) {
        return;
    }
    if (writeCopy(photoPath, copy))
        m_path = copy;
    else
        QFile::remove(copy);
}

PhotoForUpload::~PhotoForUpload()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

} // namespace outbound::portal
