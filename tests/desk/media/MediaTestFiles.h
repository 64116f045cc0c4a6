#pragma once

#include <QColor>
#include <QSize>
#include <QString>

namespace tests {

// Files for the media tests, made at test time: a JPEG of one colour (with a diagonal band,
// so that two pictures of the same size and colour but different seeds differ), and a
// file of given bytes. Both make the missing folders and return the path.
QString writeJpeg(const QString &path, const QSize &size, const QColor &colour, int seed = 0);
QString writeBytes(const QString &path, const QByteArray &bytes);
QByteArray readBytes(const QString &path);

} // namespace tests
