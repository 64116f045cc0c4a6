#include "outbound/messaging/PhotoForMail.h"

#include "desk/common/SystemPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace outbound::messaging {

PhotoForMail::PhotoForMail(const QString &photoPath)
{
    if (photoPath.isEmpty())
        return;
    QImageReader reader(photoPath);
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    if (image.width() <= kMaxWidth) {
        m_path = photoPath;
        m_name = QFileInfo(photoPath).fileName();
        return;
    }
    const int height = int(std::lround(double(image.height()) * kMaxWidth / double(image.width())));
    const QImage scaled =
        image.scaled(kMaxWidth, qMax(1, height), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    try {
        const QString target = desk::common::createTempFile(QStringLiteral(".jpg"));
        if (!scaled.save(target, "JPEG", kJpegQuality)) {
            QFile::remove(target);
            return;
        }
        m_path = target;
        m_name = QStringLiteral("Foto.jpg");
        m_temporary = true;
    } catch (const desk::common::SystemPathError &) {
        // No private temporary folder: the message goes without the photo.
    }
}

PhotoForMail::~PhotoForMail()
{
    if (m_temporary)
        QFile::remove(m_path);
}

} // namespace outbound::messaging
