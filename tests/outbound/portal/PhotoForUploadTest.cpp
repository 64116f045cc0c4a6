/*
 * Checks how photos are prepared for the portal and how long media paths are fitted.
 * PhotoForUpload takes only existing files whose names end in .jpg or .jpeg, in any letter case. A
 * JPEG wider than 640 pixels is scaled to 640 wide in a copy that is removed when its owner goes,
 * while a 640-wide file comes through byte for byte. scaledHeight rounds half to even.
 * fittedMediaPath trims an over-long name to the limit but keeps its extension, and gives an empty
 * result when the folder leaves too little room.
 */
#include "desk/media/PhotoForUpload.h"
#include "outbound/portal/ListingImport.h"

#include "tests/support/TempDir.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using desk::media::PhotoForUpload;
using outbound::portal::fittedMediaPath;

namespace {

// Writes a solid red image of the given size and format into `dir`; the save is checked so a
// failed write fails the test, but the path is returned either way.
QString writeImage(const tests::TempDir &dir, const QString &name, int width, int height,
                   const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.file(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

TEST(PhotoForUpload, OnlyJpegNamesAreTakenWhateverTheirCase)
{
    const tests::TempDir dir;
    EXPECT_TRUE(PhotoForUpload(writeImage(dir, "a.png", 10, 10, "PNG")).path().isEmpty());
    EXPECT_FALSE(PhotoForUpload(writeImage(dir, "b.JPEG", 10, 10, "JPEG")).path().isEmpty());
    EXPECT_FALSE(PhotoForUpload(writeImage(dir, "c.jpg", 10, 10, "JPEG")).path().isEmpty());
    // A .jpg name is not enough: a file that does not exist also gives an empty path.
    EXPECT_TRUE(PhotoForUpload(dir.file(QStringLiteral("missing.jpg"))).path().isEmpty());
}

TEST(PhotoForUpload, WiderThan640IsScaledAnd640IsSentUnchanged)
{
    const tests::TempDir dir;
    const QString wide = writeImage(dir, "wide.jpg", 641, 401, "JPEG");
    const QString exact = writeImage(dir, "exact.jpg", 640, 400, "JPEG");
    QString copyPath;
    {
        // The copy lives in an inner scope so that its destructor has run before the existence
        // check below.
        const PhotoForUpload copy(wide);
        copyPath = copy.path();
        // 641 × 401 scaled to 640 wide: 401 × 640 / 641 ≈ 400.4, so 400.
        EXPECT_EQ(QImage(copy.path()).size(), QSize(640, 400));
    }
    EXPECT_FALSE(QFileInfo::exists(copyPath)) << "the copy goes with its owner";
    const PhotoForUpload same(exact);
    // Comparing the bytes shows that a 640-wide photo is not re-encoded.
    EXPECT_EQ(tests::readFile(same.path()), tests::readFile(exact));
    // 100 × 640 / 1280 = 50; 3 × 640 / 1280 = 1.5, half to even: 2; 5 × 640 / 1280 = 2.5: 2.
    EXPECT_EQ(PhotoForUpload::scaledHeight(1280, 100), 50);
    EXPECT_EQ(PhotoForUpload::scaledHeight(1280, 3), 2);
    EXPECT_EQ(PhotoForUpload::scaledHeight(1280, 5), 2);
}

TEST(FittedMediaPath, LongNamesAreShortenedKeepingTheirExtension)
{
    const QString folder = QStringLiteral("/foto/00000012/");
    EXPECT_EQ(fittedMediaPath(folder, QStringLiteral("a.jpg"), 255), folder + "a.jpg");
    // The folder is 15 characters and the name 304, so the result must be cut to 255 while the
    // trailing ".jpg" is kept.
    const QString fitted = fittedMediaPath(folder, QString(300, QLatin1Char('x')) + ".jpg", 255);
    EXPECT_EQ(fitted.size(), 255);
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("x.jpg")));
    // 252 + "ab.jpg" (6) = 258 leaves only 3 characters for the name, too few even for ".jpg", so
    // nothing fits.
    EXPECT_TRUE(
        fittedMediaPath(QString(252, QLatin1Char('f')), QStringLiteral("ab.jpg"), 255).isEmpty());
}

} // namespace
