// The page "Foto e Video" on a real database, with the editor's transaction in the test's
// hands: what it stores, what it copies, and what saving or closing without saving leaves.
#include "desk/media/ListingMediaPage.h"
#include "desk/common/OpenChildForm.h"
#include "desk/media/MediaPreview.h"
#include "desk/media/PhotoThumbModel.h"
#include "desk/media/TFormAnteprimaFoto.h"
#include "desk/media/TFormInsVarFoto.h"
#include "desk/media/TFormInsVarVideo.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/common/ModalDriver.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/media/MediaTestFiles.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using desk::common::MessageIcon;
using desk::common::Reply;
using desk::media::ListingMediaPage;
using desk::media::MediaPaths;
using desk::media::PhotoRow;
using desk::media::TFormInsVarFoto;
using desk::media::TFormInsVarVideo;
using desk::media::VideoRow;
using platform::db::Transaction;

class ListingMediaPageTest : public ::testing::Test {
protected:
    // The database and the services are declared before the transaction, window and page, so they
    // are built first and destroyed last; the transaction and page depend on them.
    tests::TestDatabase m_db;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    tests::TempDir m_outside; // where the agency keeps its pictures before choosing them
    // The listing the page opens. m_otherListing is a second listing of the same client, used as
    // the source of a duplicated listing's photo.
    qint32 m_listing = 0;
    qint32 m_otherListing = 0;
    // The page keeps a reference to this transaction. TearDown destroys the window, and with it
    // the page, before the transaction is rolled back.
    std::unique_ptr<Transaction> m_transaction; // the editor's
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as a Qt child. The pointer is valid only while m_window lives.
    ListingMediaPage *m_page = nullptr;

    void SetUp() override
    {
        // The sample records go through their own transaction and are committed. That makes them
        // visible to the editor's transaction and to committedPhotos, and leaves the teardown
        // rollback to undo only what the test itself did.
        Transaction setup(m_db.db());
        tests::SampleRecords records(setup);
        const int client = records.client(QStringLiteral("ROSSI MARIO"));
        m_listing = records.listing(client);
        m_otherListing = records.listing(client);
        setup.commit();

        m_transaction = std::make_unique<Transaction>(m_db.db());
        m_window = std::make_unique<QWidget>();
        // AListingNotYetStoredRefusesPhotosAndVideos expects its error prompts to carry this same
        // title.
        m_window->setWindowTitle(QStringLiteral("Modifica Annuncio"));
        m_window->resize(1000, 700);
        m_page = new ListingMediaPage(*m_transaction, paths(), m_window.get());
        m_page->resize(1000, 700);
        // The page loads the rows of m_listing before the window is shown, so every test starts
        // with the page filled.
        m_page->openListing(m_listing);
        m_window->show();
    }

    void TearDown() override
    {
        // The editor closes: whatever it did not save is rolled back.
        m_window.reset();
        // A test that has already ended the transaction, as DeletingAndClosing... does with
        // rollback, is let through without a second rollback.
        if (m_transaction->isActive())
            m_transaction->rollback();
    }

    // The paths are rebuilt on each call from the services' photo folder. listingFolder ends with
    // a separator, so tests append a bare file name to it, as in listingFolder() + "casa.jpg".
    MediaPaths paths() const { return MediaPaths(m_services.photoFolder()); }
    QString listingFolder() const { return paths().listingFolder(m_listing); }

    QPushButton *button(const char *name) const
    {
        auto *found = m_page->findChild<QPushButton *>(QLatin1String(name));
        // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
        // returning void. The button name is streamed into the failure message.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Presses a button that opens a dialog of type D and runs `fill` on it; `fill` ends it.
    template <typename D> void withDialog(const char *buttonName, std::function<void(D *)> fill)
    {
        // seen proves the dialog really opened. Without it, a button that opened nothing would
        // never run `fill`, and the test would pass quietly.
        bool seen = false;
        // The handler must be registered before the click, because the click does not return until
        // the modal dialog has been closed by `fill`.
        tests::onNextModal([&](QWidget *widget) {
            auto *dialog = qobject_cast<D *>(widget);
            // A failed ASSERT here only returns from the lambda. seen then stays false, and the
            // EXPECT_TRUE after the click reports that too.
            ASSERT_NE(dialog, nullptr);
            seen = true;
            fill(dialog);
        });
        button(buttonName)->click();
        EXPECT_TRUE(seen);
    }

    static void confirm(QDialog *dialog)
    {
        // The confirm button is found by object name; the tests use it as the dialog's accept
        // path.
        dialog->findChild<QPushButton *>(QStringLiteral("ButtonConferma"))->click();
    }

    // Inserts a photo through its dialog, as the user does after choosing the file.
    void insertPhoto(const QString &file, bool keepOriginal = false, const QString &caption = {})
    {
        // takeFile stands in for the file picker. The checkbox chooses between copying into the
        // listing's folder and storing the chosen path as is. The caption field becomes
        // row.caption.
        withDialog<TFormInsVarFoto>("ButtonInsFoto", [&](TFormInsVarFoto *dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Inserimento Foto"));
            ASSERT_TRUE(dialog->takeFile(file));
            dialog->findChild<QCheckBox *>(QStringLiteral("CheckBoxMantieniPercorsoOriginale"))
                ->setChecked(keepOriginal);
            dialog->findChild<QLineEdit *>(QStringLiteral("DBEditDIDASCALIA"))->setText(caption);
            confirm(dialog);
        });
    }

    // The photo rows as another seat sees them (committed only).
    std::vector<PhotoRow> committedPhotos(qint32 listingId)
    {
        // Uses its own read-only transaction, so the editor's uncommitted inserts and deletes are
        // invisible here. Rows are ordered by ID, so the oldest key comes first.
        Transaction reader(m_db.db(), platform::db::TransactionMode::ReadOnly);
        platform::db::Query query(reader, QStringLiteral("select ID_PHOTOGALLERY, PATH_IMAGE "
                                                         "from PHOTOGALLERY where "
                                                         "ID_ANNUNCIO_IMMOBILE=? order by 1"));
        query.bind(0, listingId);
        query.execute();
        std::vector<PhotoRow> rows;
        while (query.next()) {
            PhotoRow row;
            row.id = query.asInt(0);
            row.path = query.asText(1);
            rows.push_back(row);
        }
        // Ends the reader, so every call opens a fresh snapshot.
        reader.commit();
        return rows;
    }

    // Writes a JPEG of the given pixel size and colour under m_outside and returns its full path.
    // seed is handed to writeJpeg unchanged.
    QString outsideJpeg(const QString &name, const QSize &size, const QColor &colour, int seed = 0)
    {
        return tests::writeJpeg(m_outside.file(name), size, colour, seed);
    }
};

// A file from outside is copied under its own name into the listing's folder. The row records the
// source's byte count and its 640x480 size, with the three flags at "N", and the source stays
// where it was.
TEST_F(ListingMediaPageTest, InsertingAPhotoFromElsewhereCopiesItAndStoresItsSizes)
{
    const QString source =
        outsideJpeg(QStringLiteral("scelte/casa.jpg"), QSize(640, 480), Qt::darkGreen);
    QSignalSpy modified(m_page, &ListingMediaPage::modified);
    insertPhoto(source, false, QStringLiteral("Soggiorno"));

    ASSERT_EQ(m_page->photos().size(), 1u);
    const PhotoRow &row = m_page->photos().front();
    const QString copy = listingFolder() + QStringLiteral("casa.jpg");
    EXPECT_EQ(row.path, copy);
    EXPECT_EQ(row.bytes, qint32(QFileInfo(source).size()));
    EXPECT_EQ(row.width, 640);
    EXPECT_EQ(row.height, 480);
    EXPECT_EQ(row.caption, QStringLiteral("Soggiorno"));
    EXPECT_EQ(row.listingId, m_listing);
    EXPECT_EQ(row.sent, QStringLiteral("N"));
    EXPECT_EQ(row.main, QStringLiteral("N"));
    EXPECT_EQ(row.floorPlan, QStringLiteral("N"));
    EXPECT_EQ(tests::readBytes(copy), tests::readBytes(source));
    EXPECT_TRUE(QFileInfo::exists(source));
    // One insert emits modified exactly once.
    EXPECT_EQ(modified.count(), 1);
    EXPECT_TRUE(m_page->hasPhotos());
    EXPECT_FALSE(m_page->findChild<desk::media::MediaPreview *>(QStringLiteral("ImgView32Foto"))
                     ->picture()
                     .isNull());

    // Pending in the editor's transaction until the editor saves.
    EXPECT_TRUE(committedPhotos(m_listing).empty());
    // The editor's save commits but keeps the transaction open, so TearDown still finds it active.
    m_transaction->commitRetaining();
    ASSERT_EQ(committedPhotos(m_listing).size(), 1u);
    EXPECT_EQ(committedPhotos(m_listing).front().path, copy);
}

TEST_F(ListingMediaPageTest, KeepOriginalPathStoresTheChosenPathAndCopiesNothing)
{
    const QString source = outsideJpeg(QStringLiteral("casa.jpg"), QSize(320, 200), Qt::blue);
    insertPhoto(source, true);
    ASSERT_EQ(m_page->photos().size(), 1u);
    EXPECT_EQ(m_page->photos().front().path, source);
    EXPECT_EQ(m_page->photos().front().width, 320);
    // The listing's folder is not even created, which shows nothing was copied.
    EXPECT_FALSE(QFileInfo::exists(listingFolder()));
}

// Fault guarded: the second of two photos with the same name overwrote the first.
TEST_F(ListingMediaPageTest, TwoDifferentFilesOfTheSameNameBothSurvive)
{
    // Both sources are named casa.jpg but sit in different folders and have different sizes, so
    // their bytes differ.
    const QString first = outsideJpeg(QStringLiteral("a/casa.jpg"), QSize(200, 100), Qt::red);
    const QString second = outsideJpeg(QStringLiteral("b/casa.jpg"), QSize(100, 200), Qt::blue);
    insertPhoto(first);
    insertPhoto(second);
    ASSERT_EQ(m_page->photos().size(), 2u);
    const PhotoRow &a = m_page->photos()[0];
    const PhotoRow &b = m_page->photos()[1];
    EXPECT_EQ(a.path, listingFolder() + QStringLiteral("casa.jpg"));
    // The second copy gets a free name, with the counter placed before the extension: casa.jpg
    // becomes casa_1.jpg.
    EXPECT_EQ(b.path, listingFolder() + QStringLiteral("casa_1.jpg"));
    EXPECT_EQ(tests::readBytes(a.path), tests::readBytes(first));
    EXPECT_EQ(tests::readBytes(b.path), tests::readBytes(second));
    EXPECT_EQ(b.width, 100);
    EXPECT_EQ(b.height, 200);
}

TEST_F(ListingMediaPageTest, DeletingAndClosingWithoutSavingBringsTheRowBackAndKeepsTheFile)
{
    insertPhoto(outsideJpeg(QStringLiteral("casa.jpg"), QSize(64, 48), Qt::red));
    m_transaction->commitRetaining(); // the editor's save
    // Copied by value, because after the delete photos() no longer holds this row.
    const PhotoRow stored = m_page->photos().front();

    // The reply is queued before the click. The delete question then receives Yes, shown with a
    // warning icon and with No as its default.
    m_prompter.queueReply(Reply::Yes);
    QSignalSpy modified(m_page, &ListingMediaPage::modified);
    button("ButtonEliminaFoto")->click();
    EXPECT_EQ(m_prompter.last().text,
              QStringLiteral("Conferma l'Eliminazione dell'Immagine corrente?"));
    EXPECT_EQ(m_prompter.last().icon, MessageIcon::Warning);
    EXPECT_EQ(m_prompter.last().defaultReply, Reply::No);
    EXPECT_TRUE(m_page->photos().empty());
    EXPECT_FALSE(m_page->hasPhotos());
    EXPECT_EQ(modified.count(), 1);
    EXPECT_FALSE(button("ButtonEliminaFoto")->isEnabled());
    // Deleting removes only the row. The file stays on disk, so rolling back leaves a row that
    // still points at an existing file.
    EXPECT_TRUE(QFileInfo::exists(stored.path));

    // The rollback undoes the delete, and the committed row returns with its original ID.
    m_transaction->rollback(); // the editor closes without saving
    const auto rows = committedPhotos(m_listing);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().id, stored.id);
    EXPECT_TRUE(QFileInfo::exists(stored.path));
}

TEST_F(ListingMediaPageTest, AnswerNoToTheDeleteQuestionKeepsTheRow)
{
    insertPhoto(outsideJpeg(QStringLiteral("casa.jpg"), QSize(64, 48), Qt::red));
    // With No answered, the row stays and nothing else changes.
    m_prompter.queueReply(Reply::No);
    button("ButtonEliminaFoto")->click();
    EXPECT_EQ(m_page->photos().size(), 1u);
}

TEST_F(ListingMediaPageTest, AListingNotYetStoredRefusesPhotosAndVideos)
{
    // An ID of 0 is the listing not yet stored. Every refused insert shows an error and emits
    // mainPageWanted once, so the two buttons give a count of 2.
    m_page->openListing(0);
    QSignalSpy mainPage(m_page, &ListingMediaPage::mainPageWanted);
    for (const char *name : {"ButtonInsFoto", "ButtonInsVideo"}) {
        button(name)->click();
        EXPECT_EQ(m_prompter.last().text, QStringLiteral("Operazione non possibile ora"));
        EXPECT_EQ(m_prompter.last().icon, MessageIcon::Error);
        EXPECT_EQ(m_prompter.last().title, QStringLiteral("Modifica Annuncio"));
    }
    EXPECT_EQ(mainPage.count(), 2);
    // With no rows, modifying and the full preview are disabled.
    EXPECT_FALSE(button("ButtonModFoto")->isEnabled());
    EXPECT_FALSE(button("ButtonAnteprimaCompleto")->isEnabled());
}

TEST_F(ListingMediaPageTest, CancellingTheDialogStoresAndCopiesNothing)
{
    const QString source = outsideJpeg(QStringLiteral("casa.jpg"), QSize(64, 48), Qt::red);
    QSignalSpy modified(m_page, &ListingMediaPage::modified);
    withDialog<TFormInsVarFoto>("ButtonInsFoto", [&](TFormInsVarFoto *dialog) {
        ASSERT_TRUE(dialog->takeFile(source));
        // Escape cancels the dialog after a file was taken: no row is added, modified is not
        // emitted, and no folder is created.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(m_page->photos().empty());
    EXPECT_EQ(modified.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(listingFolder()));
}

// Fault guarded: a copy that failed passed in silence and the row kept the outside path.
TEST_F(ListingMediaPageTest, AFailedCopyAsksWhetherToKeepTheOriginalPathOrCancel)
{
    const QString source = outsideJpeg(QStringLiteral("casa.jpg"), QSize(64, 48), Qt::red);
    // Something that is not a folder stands where the listing's folder should be.
    tests::writeBytes(listingFolder().chopped(1), "x");

    // The first insert answers No to the copy-failure question, which cancels it. The second
    // answers Yes, which stores the outside path. chopped(1) drops the trailing separator, so the
    // blocking file takes the folder's own name.
    m_prompter.queueReply(Reply::No);
    insertPhoto(source);
    // The message starts with the failure phrase and names the source file.
    EXPECT_TRUE(m_prompter.last().text.startsWith(QStringLiteral("Impossibile copiare il file")));
    EXPECT_TRUE(m_prompter.last().text.contains(source));
    EXPECT_TRUE(m_page->photos().empty());

    m_prompter.queueReply(Reply::Yes);
    insertPhoto(source);
    ASSERT_EQ(m_page->photos().size(), 1u);
    EXPECT_EQ(m_page->photos().front().path, source);
}

TEST_F(ListingMediaPageTest, ModifyingAPhotoOfADuplicatedListingCopiesItIntoItsOwnFolder)
{
    // The duplicate's row still points into the source listing's folder.
    const QString inSource =
        tests::writeJpeg(paths().listingFolder(m_otherListing) + QStringLiteral("villa.jpg"),
                         QSize(90, 60), Qt::yellow);
    // The row goes straight into the editor's transaction. It is marked main ('S') and points into
    // the other listing's folder. reload is needed because the page does not watch direct inserts.
    platform::db::executeStatement(
        *m_transaction,
        QStringLiteral("insert into PHOTOGALLERY (ID_ANNUNCIO_IMMOBILE, PATH_IMAGE, PESO_KB, "
                       "WIDTH_PX, HEIGHT_PX, INVIATA, PLANIMETRIA, PRINCIPALE) "
                       "values (?, ?, ?, 90, 60, 'N', 'N', 'S')"),
        {m_listing, inSource, qint32(QFileInfo(inSource).size())});
    m_page->reload();
    ASSERT_EQ(m_page->photos().size(), 1u);

    withDialog<TFormInsVarFoto>("ButtonModFoto", [&](TFormInsVarFoto *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Modifica Foto"));
        // Inside the photo folder: the box is clear, so confirming copies.
        EXPECT_FALSE(dialog->keepOriginalPath());
        confirm(dialog);
    });
    const PhotoRow &row = m_page->photos().front();
    // On confirm the file is copied under the same name into this listing's own folder. The main
    // flag survives, and the source file stays in the other folder.
    EXPECT_EQ(row.path, listingFolder() + QStringLiteral("villa.jpg"));
    EXPECT_EQ(row.main, QStringLiteral("S"));
    EXPECT_TRUE(QFileInfo::exists(inSource));
}

TEST_F(ListingMediaPageTest, AFileAlreadyInTheListingsFolderIsNotCopiedAgain)
{
    insertPhoto(outsideJpeg(QStringLiteral("casa.jpg"), QSize(64, 48), Qt::red));
    // Only the caption changes. The file already in the listing's folder is left where it is.
    withDialog<TFormInsVarFoto>("ButtonModFoto", [&](TFormInsVarFoto *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("DBEditDIDASCALIA"))
            ->setText(QStringLiteral("Cucina"));
        confirm(dialog);
    });
    EXPECT_EQ(m_page->photos().front().path, listingFolder() + QStringLiteral("casa.jpg"));
    EXPECT_EQ(m_page->photos().front().caption, QStringLiteral("Cucina"));
    // Hidden is included, so a leftover temporary file would also raise the count above 1.
    EXPECT_EQ(QDir(listingFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ListingMediaPageTest, VideosAreListedByKeyAndTheirFilesCopiedOneByOne)
{
    // Keys given out of insertion order: the grid still reads by key.
    const auto low =
        qint32(platform::db::generatorValue(*m_transaction, QStringLiteral("GEN_VIDEOGALLERY_ID")));
    // The lower key is drawn first but its row is inserted second, so insertion order and key
    // order differ.
    const auto high =
        qint32(platform::db::generatorValue(*m_transaction, QStringLiteral("GEN_VIDEOGALLERY_ID")));
    // Each title is built from its ID, as in "Video 7" for ID 7.
    for (const qint32 id : {high, low}) {
        platform::db::executeStatement(
            *m_transaction,
            QStringLiteral("insert into VIDEOGALLERY (ID_VIDEOGALLERY, ID_ANNUNCIO_IMMOBILE, "
                           "TITOLO, INVIATA) values (?, ?, ?, 'N')"),
            {id, m_listing, QStringLiteral("Video %1").arg(id)});
    }
    m_page->reload();
    ASSERT_EQ(m_page->videos().size(), 2u);
    EXPECT_EQ(m_page->videos()[0].id, low);
    EXPECT_EQ(m_page->videos()[1].id, high);

    // The "film" is 2048 bytes of 'v'. It is not a real video, but the test checks the copy byte
    // for byte.
    const QString film =
        tests::writeBytes(m_outside.file(QStringLiteral("visita.mp4")), QByteArray(2048, 'v'));
    const QString still = outsideJpeg(QStringLiteral("visita.jpg"), QSize(160, 90), Qt::gray);
    QSignalSpy modified(m_page, &ListingMediaPage::modified);
    withDialog<TFormInsVarVideo>("ButtonInsVideo", [&](TFormInsVarVideo *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Inserimento Video"));
        EXPECT_FALSE(dialog->keepOriginalPath());
        ASSERT_TRUE(dialog->takeVideoFile(film));
        ASSERT_TRUE(dialog->takePreviewImage(still));
        dialog->findChild<QLineEdit *>(QStringLiteral("DBEditTITOLO"))
            ->setText(QStringLiteral("Visita virtuale"));
        confirm(dialog);
    });
    ASSERT_EQ(m_page->videos().size(), 3u);
    const VideoRow &video = m_page->videos()[2];
    // The new video's key is greater than both existing ones, so it comes last in the grid, at
    // index 2.
    EXPECT_GT(video.id, high);
    EXPECT_EQ(video.title, QStringLiteral("Visita virtuale"));
    EXPECT_EQ(video.link, listingFolder() + QStringLiteral("visita.mp4"));
    EXPECT_EQ(video.previewPath, listingFolder() + QStringLiteral("visita.jpg"));
    EXPECT_EQ(video.sent, QStringLiteral("N"));
    EXPECT_EQ(tests::readBytes(video.link), tests::readBytes(film));
    EXPECT_EQ(modified.count(), 1);

    // A web address is a link, not a file to copy.
    withDialog<TFormInsVarVideo>("ButtonModVideo", [&](TFormInsVarVideo *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("DBEditLINK_VIDEO"))
            ->setText(QStringLiteral("https://video.example.com/visita"));
        dialog->findChild<QCheckBox *>(QStringLiteral("CheckBoxMantieniPercorsoOriginale"))
            ->setChecked(false);
        confirm(dialog);
    });
    EXPECT_EQ(m_page->videos()[2].link, QStringLiteral("https://video.example.com/visita"));
    EXPECT_EQ(m_page->videos()[2].previewPath, listingFolder() + QStringLiteral("visita.jpg"));
    // No question has been asked anywhere in this test so far, including no copy-failure prompt.
    EXPECT_TRUE(m_prompter.prompts().empty());

    // With Yes answered, the video is deleted and the count drops from 3 to 2.
    m_prompter.queueReply(Reply::Yes);
    button("ButtonEliminaVideo")->click();
    EXPECT_EQ(m_prompter.last().text,
              QStringLiteral("Conferma l'Eliminazione del Video corrente?"));
    EXPECT_EQ(m_page->videos().size(), 2u);
}

TEST_F(ListingMediaPageTest, TheFullPreviewGetsACopyOfTheRowsAndTheReference)
{
    insertPhoto(outsideJpeg(QStringLiteral("casa.jpg"), QSize(64, 48), Qt::red));
    insertPhoto(outsideJpeg(QStringLiteral("bagno.jpg"), QSize(64, 48), Qt::blue));
    m_page->setListingReference(QStringLiteral("A123"));
    button("ButtonAnteprimaCompleto")->click();
    // The preview opens as a child form rather than a modal dialog, so it is looked up afterwards
    // instead of through onNextModal.
    auto *preview = desk::common::findChildForm<desk::media::TFormAnteprimaFoto>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(),
              QStringLiteral("Anteprima Foto dell'annuncio con riferimento \"A123\""));
    // The spy is created before the delete, so a thumbnailsReady that fires early is still
    // counted.
    QSignalSpy ready(preview, &desk::media::TFormAnteprimaFoto::thumbnailsReady);

    // Fault guarded: the preview read the caller's rows when its timer fired, not at the call.
    m_prompter.queueReply(Reply::Yes);
    // A photo is deleted after the preview was opened. The preview still builds two thumbnails,
    // which shows it took its own copy of the rows when it was opened.
    button("ButtonEliminaFoto")->click();
    ASSERT_EQ(m_page->photos().size(), 1u);
    const qint32 current = m_page->currentPhoto()->id;
    // The thumbnails are built asynchronously; the test waits up to 30 seconds for them.
    ASSERT_TRUE(ready.wait(30000));
    EXPECT_EQ(preview->thumbnails()->rowCount(), 2);
    // Filling the preview leaves the page's grid on the row it was on.
    ASSERT_NE(m_page->currentPhoto(), nullptr);
    // The page's current photo is still the row it was on before the preview finished filling.
    EXPECT_EQ(m_page->currentPhoto()->id, current);
}

} // namespace
