#pragma once

#include <QSize>
#include <QString>

namespace desk::media {

// What the photo dialog takes from a chosen file: its size in bytes and, when it holds an
// image the program can decode, its pixel size (as stored in the file, before any
// orientation tag is applied). Reads the image's header only.
struct PhotoFileInfo {
    bool exists = false;
    qint64 bytes = -1; // -1 when the file is missing
    bool isImage = false;
    QSize pixels;

    static PhotoFileInfo read(const QString &path);
};

} // namespace desk::media
