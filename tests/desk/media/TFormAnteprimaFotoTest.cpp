// The photo preview: thumbnails, colours, captions, refills and the double click.
#include "desk/media/TFormAnteprimaFoto.h"
#include "desk/common/WindowLook.h"
#include "desk/media/PhotoColours.h"
#include "desk/media/PhotoThumbModel.h"
#include "tests/desk/media/MediaTestFiles.h"
#include "tests/desk/shell/UrlRecorder.h"
#include "tests/support/TempDir.h"

#include <QListView>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using desk::media::MediaPaths;
using desk::media::PhotoColours;
using desk::media::PhotoRow;
using desk::media::PhotoThumbModel;
using desk::media::TFormAnteprimaFoto;

// Builds a PhotoRow from a path, the two flag letters ("S" or "N" in these tests) and an optional
// caption, which defaults to empty.
PhotoRow photo(const QString &path, const char *main, const char *floorPlan,
               const QString &caption = {})
{
    PhotoRow row;
    row.path = path;
    row.main = QLatin1String(main);
    row.floorPlan = QLatin1String(floorPlan);
    row.caption = caption;
    return row;
}

// Each test gets a fresh temporary folder, a MediaPaths rooted at its "Foto" subfolder, which need
// not exist, and a preview form that is already shown.
class PhotoPreviewTest : public ::testing::Test {
protected:
    tests::TempDir m_dir;
    // m_dir is declared before m_paths, so it is built first and m_dir.file() can be used in this
    // initializer; putting the members in the other order would break that.
    MediaPaths m_paths{m_dir.file(QStringLiteral("Foto"))};
    std::unique_ptr<TFormAnteprimaFoto> m_form = std::make_unique<TFormAnteprimaFoto>();

    void SetUp() override
    {
        // With delete-on-close turned off, closing the form cannot delete it while the unique_ptr
        // still owns it.
        m_form->setAttribute(Qt::WA_DeleteOnClose, false);
        m_form->show();
    }

    // Fills the preview and waits until every thumbnail is decoded.
    void fill(const QString &reference, std::vector<PhotoRow> photos)
    {
        // The spy must exist before showListingPhotos starts the decoding. An ASSERT inside this
        // void helper ends only fill(), so the calling test goes on after a 30-second timeout.
        QSignalSpy ready(m_form.get(), &TFormAnteprimaFoto::thumbnailsReady);
        m_form->showListingPhotos(reference, std::move(photos), m_paths);
        ASSERT_TRUE(ready.wait(30000));
    }

    QVariant data(int row, int role) const
    {
        PhotoThumbModel *model = m_form->thumbnails();
        return model->data(model->index(row), role);
    }

    // Writes a dark-yellow JPEG into the temporary folder, 120 x 90 by default, with seed 0.
    QString jpeg(const QString &name, const QSize &size = QSize(120, 90))
    {
        return tests::writeJpeg(m_dir.file(name), size, Qt::darkYellow);
    }
};

// "S" as main wins even when the row is also a floor plan. Any other pair, empty flags included,
// falls back to the window colour, and the last check pins that colour to the one the "N","N" case
// gives.
TEST(PhotoColours, MainPhotosAndFloorPlansStandOut)
{
    const struct {
        const char *main;
        const char *floorPlan;
        QColor expected;
    } cases[] = {
        {"S", "N", QColor(234, 178, 132)}, {"N", "S", QColor(163, 199, 107)},
        {"S", "S", QColor(234, 178, 132)}, // both: a main photo
        {"N", "N", QColor(194, 205, 149)}, {"", "", QColor(194, 205, 149)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PhotoColours::of(photo({}, c.main, c.floorPlan)), c.expected)
            << c.main << c.floorPlan;
    EXPECT_EQ(desk::common::windowColour(), QColor(194, 205, 149));
}

TEST_F(PhotoPreviewTest, ThumbnailsCarryTheirColourCaptionAndPicture)
{
    fill(QStringLiteral("A123"),
         {photo(jpeg(QStringLiteral("facciata.jpg"), QSize(800, 400)), "S", "N",
                QStringLiteral("Facciata")),
          photo(jpeg(QStringLiteral("pianta.jpg"), QSize(300, 600)), "N", "S"),
          photo(jpeg(QStringLiteral("bagno.jpg"), QSize(120, 80)), "N", "N",
                QStringLiteral("Bagno"))});
    // The title quotes the reference passed to showListingPhotos.
    EXPECT_EQ(m_form->windowTitle(),
              QStringLiteral("Anteprima Foto dell'annuncio con riferimento \"A123\""));
    ASSERT_EQ(m_form->thumbnails()->rowCount(), 3);
    EXPECT_EQ(data(0, Qt::BackgroundRole).value<QColor>(), PhotoColours::mainPhoto());
    EXPECT_EQ(data(1, Qt::BackgroundRole).value<QColor>(), PhotoColours::floorPlan());
    EXPECT_EQ(data(2, Qt::BackgroundRole).value<QColor>(), desk::common::windowColour());
    EXPECT_EQ(data(0, Qt::DisplayRole).toString(), QStringLiteral("Facciata"));
    EXPECT_EQ(data(2, Qt::DisplayRole).toString(), QStringLiteral("Bagno"));
    // At most 200 x 200, proportions kept; a smaller photo as it is.
    const auto &entries = m_form->thumbnails()->entries();
    // Thumbnails are scaled to fit 200 x 200 keeping the ratio: 800 x 400 by a quarter gives 200 x
    // 100, and 300 x 600 by a third gives 100 x 200. 120 x 80 already fits and stays as it is.
    EXPECT_EQ(entries[0].picture.size(), QSize(200, 100));
    EXPECT_EQ(entries[1].picture.size(), QSize(100, 200));
    EXPECT_EQ(entries[2].picture.size(), QSize(120, 80));
}

TEST_F(PhotoPreviewTest, AMissingFileKeepsItsPlaceAndADoubleClickOpensNothing)
{
    // opened() is checked afterwards for the file URLs the form asked to open.
    tests::UrlRecorder recorder({QStringLiteral("file")});
    const QString present = jpeg(QStringLiteral("casa.jpg"));
    fill(QStringLiteral("B7"),
         {photo(m_dir.file(QStringLiteral("sparita.jpg")), "S", "N"), photo(present, "N", "N")});
    ASSERT_EQ(m_form->thumbnails()->rowCount(), 2);
    const auto &entries = m_form->thumbnails()->entries();
    // The missing file still counts as loaded, with a null picture, so it does not hold back the
    // ready signal and its row keeps its place and colour.
    EXPECT_TRUE(entries[0].loaded);
    EXPECT_TRUE(entries[0].picture.isNull());
    EXPECT_EQ(data(0, Qt::BackgroundRole).value<QColor>(), PhotoColours::mainPhoto());
    // The decoration is a non-null placeholder pixmap even though the picture itself is null.
    EXPECT_FALSE(data(0, Qt::DecorationRole).value<QPixmap>().isNull()); // its empty place

    // openPhoto returns false for the missing file and opens nothing. The double click then goes
    // through the view's doubleClicked signal on row 1 and must open exactly the existing file's
    // local URL.
    EXPECT_FALSE(m_form->openPhoto(0));
    EXPECT_TRUE(recorder.opened().isEmpty());
    emit m_form->view()->doubleClicked(m_form->thumbnails()->index(1));
    ASSERT_EQ(recorder.opened().size(), 1);
    EXPECT_EQ(recorder.opened().front(), QUrl::fromLocalFile(present));
}

TEST_F(PhotoPreviewTest, AListingWithoutPhotosGivesAnEmptyViewAndASecondCallRefills)
{
    fill(QStringLiteral("A1"), {photo(jpeg(QStringLiteral("a.jpg")), "N", "N"),
                                photo(jpeg(QStringLiteral("b.jpg")), "N", "N")});
    EXPECT_EQ(m_form->thumbnails()->rowCount(), 2);
    // An empty list must still emit thumbnailsReady, because fill waits for it. It drops the two
    // earlier rows, and the next call replaces the rows rather than appending to them.
    fill(QStringLiteral("C9"), {});
    EXPECT_EQ(m_form->windowTitle(),
              QStringLiteral("Anteprima Foto dell'annuncio con riferimento \"C9\""));
    EXPECT_EQ(m_form->thumbnails()->rowCount(), 0);
    fill(QStringLiteral("D4"), {photo(jpeg(QStringLiteral("d.jpg")), "N", "S")});
    EXPECT_EQ(m_form->thumbnails()->rowCount(), 1);
    EXPECT_EQ(data(0, Qt::BackgroundRole).value<QColor>(), PhotoColours::floorPlan());
}

TEST_F(PhotoPreviewTest, RowsStoredByTheWindowsInstallationFindTheirFiles)
{
    // legacy shares the fixture's photo folder but adds a Windows prefix. The file is written in
    // the folder for listing 42, which is photoFolder/00000042/.
    const MediaPaths legacy(m_paths.photoFolder(), QStringLiteral("C:\\Zelk\\Foto"));
    const QString file = tests::writeJpeg(legacy.listingFolder(42) + QStringLiteral("casa.jpg"),
                                          QSize(60, 40), Qt::red);
    QSignalSpy ready(m_form.get(), &TFormAnteprimaFoto::thumbnailsReady);
    // The stored path differs from the prefix in letter case and uses backslashes. The entry's
    // path must be the resolved local file, and a 60 x 40 picture shows the file was decoded.
    m_form->showListingPhotos(
        QStringLiteral("W1"),
        {photo(QStringLiteral("c:\\zelk\\foto\\00000042\\casa.jpg"), "N", "N")}, legacy);
    ASSERT_TRUE(ready.wait(30000));
    EXPECT_EQ(m_form->thumbnails()->entries()[0].path, file);
    EXPECT_EQ(m_form->thumbnails()->entries()[0].picture.size(), QSize(60, 40));
}

} // namespace
