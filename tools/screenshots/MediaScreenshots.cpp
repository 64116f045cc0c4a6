// Draws the page "Foto e Video" of a listing with three photos and one video, and the photo
// preview of the same listing, into two PNG files of the folder given as argument. Run it
// under Xvfb to look at the windows as the desktop shows them:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/screenshots/media_screenshots docs/screenshots
#include "desk/common/QtPrompter.h"
#include "desk/common/WindowLook.h"
#include "desk/media/ListingMediaPage.h"
#include "desk/media/ListingMediaStore.h"
#include "desk/media/TFormAnteprimaFoto.h"
#include "platform/db/Transaction.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/support/TestDatabase.h"
#include "tools/screenshots/Shot.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace {

using tools::screenshots::save;
using tools::screenshots::settle;

using desk::media::PhotoRow;

// Paints a house scene at any size, with every shape placed at a fraction of the width and height.
// For 1600×1200 the grass covers y 900–1200, and the wall starts at x 400, y 480, is 800 wide and
// 420 high, so its bottom meets the grass at 900. The roof spans w/5 to 4w/5 with its peak at h/6.
QImage house(const QSize &size, const QColor &wall, const QColor &sky)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from top to bottom, from a lighter sky at the top to the given colour at
    // the horizon.
    QLinearGradient air(0, 0, 0, size.height());
    air.setColorAt(0, sky.lighter(130));
    air.setColorAt(1, sky);
    p.fillRect(image.rect(), air);
    const int w = size.width();
    const int h = size.height();
    p.fillRect(QRect(0, h * 3 / 4, w, h / 4), QColor(96, 140, 70));
    p.fillRect(QRect(w / 4, h * 2 / 5, w / 2, h * 7 / 20), wall);
    QPainterPath roof;
    roof.moveTo(w / 5, h * 2 / 5);
    roof.lineTo(w / 2, h / 6);
    roof.lineTo(w * 4 / 5, h * 2 / 5);
    roof.closeSubpath();
    p.fillPath(roof, QColor(160, 60, 40));
    p.fillRect(QRect(w * 9 / 20, h * 3 / 5, w / 10, h * 3 / 20), QColor(90, 60, 40));
    // There are two windows, at 3/10 and 6/10 of the width, each one tenth wide, on either side of
    // the door at 9/20.
    for (const int x : {w * 3 / 10, w * 6 / 10})
        p.fillRect(QRect(x, h / 2, w / 10, h / 12), QColor(200, 225, 240));
    return image;
}

// Draws a plan of three rooms: an outline inset 30 px, a thick vertical wall through the centre,
// and a half wall from the left edge to the centre.
QImage floorPlan(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 6));
    const QRect outer = image.rect().adjusted(30, 30, -30, -30);
    p.drawRect(outer);
    // The centre wall stops 80 px above the outer bottom, leaving an opening between the two lower
    // halves.
    p.drawLine(outer.center().x(), outer.top(), outer.center().x(), outer.bottom() - 80);
    p.drawLine(outer.left(), outer.center().y(), outer.center().x(), outer.center().y());
    p.setPen(QPen(Qt::darkGray, 2));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 22));
    p.drawText(outer.adjusted(20, 20, 0, 0), QStringLiteral("Soggiorno"));
    p.drawText(outer.adjusted(outer.width() / 2 + 20, 20, 0, 0), QStringLiteral("Camera"));
    p.drawText(outer.adjusted(20, outer.height() / 2 + 20, 0, 0), QStringLiteral("Cucina"));
    return image;
}

// Creates the file's folder and saves the image as JPEG at quality 90. It returns the path so a
// call can be used directly in the photos table below; the save result is not checked.
QString writeJpeg(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "JPG", 90);
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's message boxes, as the user sees them.
    desk::common::installQtPrompter();
    // Only the first argument is used as the folder; with none, the program stops with exit code
    // 2.
    if (argc < 2) {
        std::fprintf(stderr, "uso: media_screenshots <cartella>\n");
        return 2;
    }
    // The folder is made absolute, so each output path below is built from a full path.
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);

    tests::TestDatabase db;
    // Photos go in two folders: the listing's own folder under "Foto", and "Immagini" for the
    // third photo, which sits outside it.
    const QString photoFolder = db.dir().file(QStringLiteral("Foto"));
    const QString outside = db.dir().file(QStringLiteral("Immagini"));
    // Every record below is written in this single transaction, and the rollback at the end
    // discards it. The page and the preview are built on the same transaction, so they see rows
    // that are never committed.
    platform::db::Transaction transaction(db.db());
    tests::SampleRecords records(transaction);
    const int listing = records.listing(records.client(QStringLiteral("BIANCHI LUCIA")));
    const desk::media::MediaPaths paths(photoFolder);
    const QString folder = paths.listingFolder(listing);

    desk::media::ListingMediaStore store(transaction);
    // The image field is left empty in each entry. Each photo's size and dimensions are read back
    // from the written file in the loop.
    const struct {
        QString path;
        QImage image;
        const char *caption;
        const char *main;
        const char *plan;
    } photos[] = {
        {writeJpeg(house({1600, 1200}, QColor(236, 214, 170), QColor(120, 170, 220)),
                   folder + QStringLiteral("facciata.jpg")),
         {},
         "Facciata sul giardino",
         "S",
         "N"},
        {writeJpeg(floorPlan({1200, 900}), folder + QStringLiteral("planimetria.jpg")),
         {},
         "Planimetria piano terra",
         "N",
         "S"},
        {writeJpeg(house({1024, 768}, QColor(210, 180, 200), QColor(250, 180, 120)),
                   outside + QStringLiteral("/tramonto.jpg")),
         {},
         "",
         "N",
         "N"},
    };
    // Builds one PhotoRow per file. The byte count comes from the file on disk, and the width and
    // height come from loading the saved JPEG back, so they match what was written.
    for (const auto &photo : photos) {
        PhotoRow row;
        row.listingId = listing;
        row.path = photo.path;
        row.caption = QString::fromUtf8(photo.caption);
        // The file size is narrowed to qint32 for the row.
        row.bytes = qint32(QFileInfo(photo.path).size());
        const QImage image(photo.path);
        row.width = image.width();
        row.height = image.height();
        row.main = QLatin1String(photo.main);
        row.floorPlan = QLatin1String(photo.plan);
        store.insertPhoto(row);
    }
    desk::media::VideoRow video;
    video.listingId = listing;
    video.title = QStringLiteral("Visita virtuale");
    video.link = QStringLiteral("https://video.example.com/visita-42");
    // The video's preview image is the facade photo already written above.
    video.previewPath = photos[0].path;
    video.embeddedCode = QStringLiteral("<iframe src=\"https://video.example.com/embed/42\">"
                                        "</iframe>");
    store.insertVideo(video);

    // A plain top-level window with the program's look stands in as the host of the page, which
    // has no layout, so the page is resized to the window by hand.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Modifica Annuncio"));
    desk::common::applyWindowLook(&window);
    window.setAutoFillBackground(true);
    auto *page = new desk::media::ListingMediaPage(transaction, paths, &window);
    page->openListing(listing);
    page->setListingReference(QStringLiteral("RIF-%1").arg(listing));
    window.resize(1100, 640);
    page->resize(window.size());
    window.show();
    settle(400);
    bool ok = save(window, out + QStringLiteral("/listing-media-page.png"));

    // The preview lives on the stack, so deletion on close is turned off; otherwise a close would
    // delete an object that the stack also destroys.
    desk::media::TFormAnteprimaFoto preview;
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    preview.resize(700, 320);
    preview.show();
    // The local event loop is connected before showListingPhotos starts, and exec returns when
    // thumbnailsReady is emitted. The shot is taken only after the thumbnails are drawn.
    QEventLoop wait;
    QObject::connect(&preview, &desk::media::TFormAnteprimaFoto::thumbnailsReady, &wait,
                     &QEventLoop::quit);
    preview.showListingPhotos(page->listingReference(), page->photos(), paths);
    wait.exec();
    settle(300);
    ok = save(preview, out + QStringLiteral("/listing-photo-preview.png")) && ok;

    // Discards every photo and video row, so the test database is left as it was apart from the
    // image files.
    transaction.rollback();
    return ok ? 0 : 1;
}
