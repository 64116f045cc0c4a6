// The photo and video dialogs: the "Mantieni" rule when shown, what a chosen file gives the
// row, what is refused, the JPEG chooser and "Esegui Video".
#include "desk/media/TFormInsVarFoto.h"
#include "desk/media/MediaFileDialog.h"
#include "desk/media/TFormInsVarVideo.h"
#include "tests/desk/common/ModalDriver.h"
#include "tests/desk/media/MediaTestFiles.h"
#include "tests/desk/shell/UrlRecorder.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using desk::media::MediaPaths;
using desk::media::PhotoRow;
using desk::media::TFormInsVarFoto;
using desk::media::TFormInsVarVideo;
using desk::media::VideoRow;

// Each test gets a temporary folder, a MediaPaths on its "Foto" subfolder, and a scripted prompter
// whose prompts() and last() are checked for the messages the dialogs showed.
class MediaDialogTest : public ::testing::Test {
protected:
    tests::TempDir m_dir;
    tests::ScriptedPrompter m_prompter;
    MediaPaths m_paths{m_dir.file(QStringLiteral("Foto"))};

    // Finds a widget by objectName. A missing one is reported as a failure, but nullptr is still
    // returned, so a caller that dereferences it crashes. The names must match the dialogs' object
    // names exactly.
    template <typename W> static W *child(QWidget *parent, const char *name)
    {
        auto *found = parent->findChild<W *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static bool keepBox(QWidget *dialog)
    {
        return child<QCheckBox>(dialog, "CheckBoxMantieniPercorsoOriginale")->isChecked();
    }
};

TEST_F(MediaDialogTest, KeepOriginalPathOnShowFollowsThePhotoFolder)
{
    const QString folder = m_paths.photoFolder();
    // An empty path and a file in the photo folder, in either letter case, leave the box clear. A
    // file elsewhere in the temporary folder ticks it, and so does folder + "grafie", a sibling
    // "Fotografie" that only begins like the folder.
    const struct {
        QString path;
        bool ticked;
    } cases[] = {
        {QString(), false},
        {folder + QStringLiteral("/00000042/casa.jpg"), false},
        {folder.toUpper() + QStringLiteral("/00000042/casa.jpg"), false},
        {m_dir.file(QStringLiteral("Immagini/casa.jpg")), true},
        {folder + QStringLiteral("grafie/casa.jpg"), true},
    };
    for (const auto &c : cases) {
        PhotoRow photo;
        photo.path = c.path;
        // Each round builds new dialogs, and the box is read after show() because the rule is
        // applied when the dialog is shown.
        TFormInsVarFoto photoDialog(photo, m_paths);
        photoDialog.show();
        EXPECT_EQ(keepBox(&photoDialog), c.ticked) << "photo " << c.path.toStdString();
        // keepOriginalPath() must agree with the checkbox.
        EXPECT_EQ(photoDialog.keepOriginalPath(), c.ticked);

        // The video's choice follows its video path alone, not its preview image.
        VideoRow video;
        video.link = c.path;
        // The preview always lies outside the photo folder, so if it counted, every video case
        // would come out ticked.
        video.previewPath = m_dir.file(QStringLiteral("Immagini/anteprima.jpg"));
        TFormInsVarVideo videoDialog(video, m_paths);
        videoDialog.show();
        EXPECT_EQ(keepBox(&videoDialog), c.ticked) << "video " << c.path.toStdString();
    }
}

TEST_F(MediaDialogTest, AChosenImageGivesTheRowItsPathBytesAndPixels)
{
    const QString file =
        tests::writeJpeg(m_dir.file(QStringLiteral("casa.jpg")), QSize(1920, 1080), Qt::darkCyan);
    // takeFile with a real 1920 x 1080 JPEG fills the path, the byte count (the file size as
    // qint32) and the pixels.
    TFormInsVarFoto dialog(PhotoRow{}, m_paths);
    ASSERT_TRUE(dialog.takeFile(file));
    const PhotoRow row = dialog.row();
    EXPECT_EQ(row.path, file);
    EXPECT_EQ(row.bytes, qint32(QFileInfo(file).size()));
    EXPECT_EQ(row.width, 1920);
    EXPECT_EQ(row.height, 1080);
    EXPECT_EQ(child<QLineEdit>(&dialog, "DBEditPATH_IMAGE")->text(), file);
    // DBEdit2 shows the height and DBEdit3 the width, both with a thousands separator: 1080
    // becomes "1.080".
    EXPECT_EQ(child<QLineEdit>(&dialog, "DBEdit2")->text(), QStringLiteral("1.080"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "DBEdit3")->text(), QStringLiteral("1.920"));
    // An accepted file raises no prompt.
    EXPECT_TRUE(m_prompter.prompts().empty());
}

TEST_F(MediaDialogTest, TheSizeFieldsShowKilobytesAndAreSkippedByTab)
{
    PhotoRow photo;
    photo.bytes = 245760;
    photo.height = 480;
    photo.width = 640;
    TFormInsVarFoto dialog(photo, m_paths);
    auto *bytes = child<QLineEdit>(&dialog, "DBEdit1");
    // 245760 / 1024 = 240 gives "240,00". The three size fields are read-only with NoFocus, so Tab
    // passes over them, and row().bytes keeps the raw byte count.
    EXPECT_EQ(bytes->text(), QStringLiteral("240,00"));
    for (const char *name : {"DBEdit1", "DBEdit2", "DBEdit3"}) {
        EXPECT_TRUE(child<QLineEdit>(&dialog, name)->isReadOnly()) << name;
        EXPECT_EQ(child<QLineEdit>(&dialog, name)->focusPolicy(), Qt::NoFocus) << name;
    }
    EXPECT_EQ(dialog.row().bytes, 245760);
}

// Fault guarded: a chosen file that held no image kept the former photo's sizes.
TEST_F(MediaDialogTest, AFileThatIsNoReadableImageIsRefusedAndTheRowKeepsItsPhoto)
{
    PhotoRow photo;
    // The row starts with a real photo and sizes, so any change a refused file makes to it shows
    // in the final comparison.
    photo.path =
        tests::writeJpeg(m_dir.file(QStringLiteral("vecchia.jpg")), QSize(640, 480), Qt::red);
    photo.bytes = 1000;
    photo.height = 480;
    photo.width = 640;
    const QString notImage =
        tests::writeBytes(m_dir.file(QStringLiteral("finta.jpg")), "non sono una foto");
    const QString missing = m_dir.file(QStringLiteral("sparita.jpg"));
    TFormInsVarFoto dialog(photo, m_paths);
    dialog.setWindowTitle(QStringLiteral("Modifica Foto"));

    // A text file named .jpg is refused for its content. The message joins the text and the path
    // with "\r" and takes the dialog's own window title.
    EXPECT_FALSE(dialog.takeFile(notImage));
    EXPECT_EQ(m_prompter.last().text,
              QStringLiteral("Il file indicato non è un'immagine leggibile:\r") + notImage);
    EXPECT_EQ(m_prompter.last().title, QStringLiteral("Modifica Foto"));
    // A missing file gets a different message. In both cases row() still equals the original
    // PhotoRow.
    EXPECT_FALSE(dialog.takeFile(missing));
    EXPECT_EQ(m_prompter.last().text, QStringLiteral("Il file indicato non esiste:\r") + missing);
    EXPECT_EQ(dialog.row(), photo);
}

TEST_F(MediaDialogTest, ATypedPathIsCheckedWhenConfirmed)
{
    const QString good =
        tests::writeJpeg(m_dir.file(QStringLiteral("casa.jpg")), QSize(300, 200), Qt::green);
    const QString bad = tests::writeBytes(m_dir.file(QStringLiteral("nota.jpg")), "testo");
    TFormInsVarFoto dialog(PhotoRow{}, m_paths);
    auto *path = child<QLineEdit>(&dialog, "DBEditPATH_IMAGE");

    // onNextModal runs the lambda once exec() has the dialog up. The path is typed with setText,
    // not chosen, so it is checked only when Conferma is clicked: the bad one leaves the dialog
    // open, the good one accepts it.
    tests::onNextModal([&](QWidget *) {
        path->setText(bad);
        child<QPushButton>(&dialog, "ButtonConferma")->click();
        // Refused: the dialog is still open.
        EXPECT_TRUE(dialog.isVisible());
        path->setText(good);
        child<QPushButton>(&dialog, "ButtonConferma")->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    // Only the bad path raised a prompt.
    EXPECT_EQ(m_prompter.prompts().size(), 1u);
    EXPECT_EQ(dialog.row().path, good);
    // A width of 300 shows the typed file's pixels were read on confirming.
    EXPECT_EQ(dialog.row().width, 300);
}

TEST_F(MediaDialogTest, TextsTheDatabaseCannotHoldAreRefusedWhenConfirmed)
{
    TFormInsVarFoto photo(PhotoRow{}, m_paths);
    tests::onNextModal([&](QWidget *) {
        // The sun symbol cannot be stored. Conferma raises a prompt naming the field and the
        // character and leaves the dialog open, so reject() has to close it.
        child<QLineEdit>(&photo, "DBEditDIDASCALIA")->setText(QStringLiteral("Vista ☀ mare"));
        child<QPushButton>(&photo, "ButtonConferma")->click();
        EXPECT_TRUE(photo.isVisible());
        photo.reject();
    });
    EXPECT_EQ(photo.exec(), QDialog::Rejected);
    EXPECT_EQ(m_prompter.last().text,
              QStringLiteral("«Didascalia»: il carattere «☀» non è ammesso."));

    TFormInsVarVideo video(VideoRow{}, m_paths);
    // The path is 5 + 300 = 305 characters, beyond the 255 the message names. It is refused and
    // the line edit stays empty.
    EXPECT_FALSE(video.takeVideoFile(QStringLiteral("/srv/") + QString(300, QLatin1Char('v'))));
    EXPECT_TRUE(m_prompter.last().text.contains(QStringLiteral("255")));
    EXPECT_TRUE(child<QLineEdit>(&video, "DBEditLINK_VIDEO")->text().isEmpty());
}

TEST_F(MediaDialogTest, EscapeAndAnnullaCancel)
{
    // The photo dialog is cancelled by Escape in one round and by Annulla in the other; the video
    // dialog is closed by Escape in both rounds.
    for (const bool escape : {true, false}) {
        TFormInsVarFoto photo(PhotoRow{}, m_paths);
        tests::onNextModal([&](QWidget *dialog) {
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                child<QPushButton>(dialog, "ButtonAnnulla")->click();
        });
        EXPECT_EQ(photo.exec(), QDialog::Rejected);
        TFormInsVarVideo video(VideoRow{}, m_paths);
        tests::pressKeyOnNextModal(Qt::Key_Escape);
        EXPECT_EQ(video.exec(), QDialog::Rejected);
    }
}

TEST_F(MediaDialogTest, TheJpegChooserOffersJpegFilesInAnyLetterCase)
{
    const QString folder = m_dir.file(QStringLiteral("scelta"));
    // Three letter cases of .jpg plus a .jpeg must all be offered, while nota.txt must not.
    tests::writeJpeg(folder + QStringLiteral("/CASA.JPG"), QSize(40, 30), Qt::red);
    tests::writeJpeg(folder + QStringLiteral("/villa.jpeg"), QSize(40, 30), Qt::red);
    tests::writeJpeg(folder + QStringLiteral("/Box.Jpg"), QSize(40, 30), Qt::red);
    tests::writeBytes(folder + QStringLiteral("/nota.txt"), "testo");
    TFormInsVarFoto dialog(PhotoRow{}, m_paths);

    QStringList offered;
    tests::onNextModal([&](QWidget *widget) {
        // The modal here is the chooser opened by ButtonPATH_IMAGE. The checks need Qt's own
        // QFileDialog widget, whose model and name field are reached through findChild.
        auto *chooser = qobject_cast<QFileDialog *>(widget);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->nameFilters(),
                  QStringList{QLatin1String(desk::media::MediaFileDialog::kImageFilter)});
        chooser->setDirectory(folder);
        auto *model = chooser->findChild<QFileSystemModel *>();
        ASSERT_NE(model, nullptr);
        const QModelIndex root = model->index(folder);
        // Files the filter does not match are left out of the list.
        tests::runUntil([&] { return model->rowCount(root) >= 3; });
        for (int row = 0; row < model->rowCount(root); ++row)
            offered << model->fileName(model->index(row, 0, root));
        // What the user types into the focused name field.
        auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("CASA.JPG"));
        // accept() is virtual, so QFileDialog's own accept runs and takes the typed name.
        static_cast<QDialog *>(chooser)->accept();
    });
    // The click opens the chooser modally, and the lambda runs inside that call.
    child<QToolButton>(&dialog, "ButtonPATH_IMAGE")->click();
    // Sorted because the model's order is not fixed.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Box.Jpg"), QStringLiteral("CASA.JPG"),
                                    QStringLiteral("villa.jpeg")}));
    // The chosen path is the folder plus the typed name, and a width of 40 shows the image was
    // read.
    EXPECT_EQ(dialog.row().path, folder + QStringLiteral("/CASA.JPG"));
    EXPECT_EQ(dialog.row().width, 40);
}

// Regression: with no path yet, the choosers opened in the program's working folder.
TEST_F(MediaDialogTest, WithNoPathTheChoosersStartInThePhotoFolder)
{
    // The photo folder must exist for a chooser to open in it.
    ASSERT_TRUE(QDir().mkpath(m_paths.photoFolder()));
    const QString elsewhere = m_dir.file(QStringLiteral("altrove"));
    const QString photo =
        tests::writeJpeg(elsewhere + QStringLiteral("/casa.jpg"), {8, 8}, Qt::red);
    TFormInsVarFoto photoDialog(PhotoRow{}, m_paths);
    PhotoRow chosen;
    chosen.path = photo;
    TFormInsVarFoto photoWithPath(chosen, m_paths);
    TFormInsVarVideo videoDialog(VideoRow{}, m_paths);
    // The photo dialog that already has a path opens in that file's folder, and every other case
    // opens in the photo folder. The video dialog serves two of its buttons.
    const struct {
        const char *name;
        QWidget *dialog;
        const char *button;
        QString expected;
    } cases[] = {
        {"photo", &photoDialog, "ButtonPATH_IMAGE", m_paths.photoFolder()},
        {"photo with a path", &photoWithPath, "ButtonPATH_IMAGE", elsewhere},
        {"video file", &videoDialog, "ButtonLINK_VIDEO", m_paths.photoFolder()},
        {"video preview", &videoDialog, "ButtonPATH_IMAGE", m_paths.photoFolder()},
    };
    for (const auto &c : cases) {
        QString opened;
        tests::onNextModal([&](QWidget *widget) {
            auto *chooser = qobject_cast<QFileDialog *>(widget);
            ASSERT_NE(chooser, nullptr);
            // The start folder is read, and the chooser is rejected so that no path is taken.
            opened = chooser->directory().absolutePath();
            static_cast<QDialog *>(chooser)->reject();
        });
        child<QToolButton>(c.dialog, c.button)->click();
        // Canonical paths are compared so that symlinked temporary folders cannot make equal
        // folders differ.
        EXPECT_EQ(QFileInfo(opened).canonicalFilePath(), QFileInfo(c.expected).canonicalFilePath())
            << c.name;
    }
}

TEST_F(MediaDialogTest, PlayVideoOpensAnExistingFileOrAWebLinkAndNothingElse)
{
    // The recorder takes file, http and https URLs. An existing file and an https link open; a
    // missing file and an empty link open nothing.
    tests::UrlRecorder recorder(
        {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")});
    const QString film =
        tests::writeBytes(m_dir.file(QStringLiteral("visita.mp4")), QByteArray(512, 'v'));
    const struct {
        QString link;
        bool opens;
    } cases[] = {
        {film, true},
        {m_dir.file(QStringLiteral("mancante.mp4")), false},
        {QStringLiteral("https://video.example.com/visita"), true},
        {QString(), false},
    };
    for (const auto &c : cases) {
        VideoRow row;
        row.link = c.link;
        TFormInsVarVideo dialog(row, m_paths);
        // Only the growth since this case's click is counted, so each case is judged on its own.
        const auto before = recorder.opened().size();
        child<QToolButton>(&dialog, "SpeedButtonPlayVideo")->click();
        EXPECT_EQ(recorder.opened().size() - before, c.opens ? 1 : 0) << c.link.toStdString();
    }
    // Exactly two opens in all, the first being the local film's URL.
    ASSERT_EQ(recorder.opened().size(), 2);
    EXPECT_EQ(recorder.opened()[0], QUrl::fromLocalFile(film));
}

} // namespace
