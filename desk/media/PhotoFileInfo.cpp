#include "desk/media/PhotoFileInfo.h"

#include <QFileInfo>
#include <QImageReader>

namespace desk::media {

PhotoFileInfo PhotoFileInfo::read(const QString &path)
{
    PhotoFileInfo info;
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return info;
    info.exists = true;
    info.bytes = file.size();
    QImageReader reader(path);
    // The bytes decide, not the name: a ".jpg" that holds no image is refused.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (size.isValid() && !size.isEmpty()) {
        info.isImage = true;
        info.pixels = size;
    }
    return info;
}

} // namespace desk::media
