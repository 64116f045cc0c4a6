/*
 * Writes the files the media tests read back: a JPEG painted with QPainter and a file of raw
 * bytes, each creating its parent folders first, plus a reader for the bytes.
 */
#include "tests/desk/media/MediaTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tests {

QString writeJpeg(const QString &path, const QSize &size, const QColor &colour, int seed)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    // The pen darkens and widens with the seed, so each seed draws a different diagonal: seed 0
    // gives darker(150) at width 6, and seed 1 gives darker(170) at width 7.
    painter.setPen(QPen(colour.darker(150 + seed * 20), 6 + seed));
    painter.drawLine(0, 0, size.width(), size.height());
    painter.end();
    // A failed save is recorded as a test failure, but the path is still returned.
    EXPECT_TRUE(image.save(path, "JPG")) << path.toStdString();
    return path;
}

QString writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty QByteArray, just as an empty file does.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace tests
