// Bringing chosen files into a listing's media folder: no photo is ever overwritten, a file
// is never copied onto itself, and a failed copy says why and leaves nothing behind.
#include "desk/media/MediaFileCopy.h"
#include "tests/desk/media/MediaTestFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/UmaskScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

#include <gtest/gtest.h>

using desk::media::MediaFileCopy;
using Outcome = desk::media::MediaFileCopy::Outcome;

namespace {

class MediaFileCopyTest : public ::testing::Test {
protected:
    tests::TempDir m_dir;
    QString m_photos = m_dir.file(QStringLiteral("Foto"));
    QString m_target = m_dir.file(QStringLiteral("Foto/00000042/"));

    MediaFileCopy::Result copy(const QString &source, qint64 listing = 42,
                               int maxPathLength = 255) const
    {
        return MediaFileCopy::intoFolder(source, m_photos, listing, maxPathLength);
    }

    QStringList targetEntries() const
    {
        return QDir(m_target).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

} // namespace

TEST(MediaFileCopyNames, FreeNamesGoBeforeTheExtension)
{
    EXPECT_EQ(MediaFileCopy::candidateName(QStringLiteral("casa.jpg"), 0),
              QStringLiteral("casa.jpg"));
    EXPECT_EQ(MediaFileCopy::candidateName(QStringLiteral("casa.jpg"), 1),
              QStringLiteral("casa_1.jpg"));
    EXPECT_EQ(MediaFileCopy::candidateName(QStringLiteral("casa.al.mare.jpeg"), 2),
              QStringLiteral("casa.al.mare_2.jpeg"));
    EXPECT_EQ(MediaFileCopy::candidateName(QStringLiteral("planimetria"), 3),
              QStringLiteral("planimetria_3"));
    EXPECT_EQ(MediaFileCopy::candidateName(QStringLiteral(".nascosto"), 1),
              QStringLiteral(".nascosto_1"));
}

TEST_F(MediaFileCopyTest, CopiesAFileFromElsewhereUnderItsOwnName)
{
    const QString source =
        tests::writeJpeg(m_dir.file(QStringLiteral("scelte/casa.jpg")), QSize(64, 48), Qt::red);
    const auto result = copy(source);
    ASSERT_EQ(result.outcome, Outcome::Copied) << result.error.toStdString();
    EXPECT_EQ(result.path, m_target + QStringLiteral("casa.jpg"));
    EXPECT_EQ(tests::readBytes(result.path), tests::readBytes(source));
    EXPECT_TRUE(QFileInfo::exists(source));
    // No temporary file is left behind, and the copy is readable like any other file.
    EXPECT_EQ(targetEntries(), QStringList{QStringLiteral("casa.jpg")});
    EXPECT_TRUE(QFileInfo(result.path).permissions() & QFileDevice::ReadOwner);
}

// Fault guarded: a second photo of the same name used to overwrite the first.
TEST_F(MediaFileCopyTest, ADifferentFileOfTheSameNameGetsAFreeNameAndBothSurvive)
{
    const QString first =
        tests::writeJpeg(m_dir.file(QStringLiteral("a/casa.jpg")), QSize(64, 48), Qt::red);
    const QString second =
        tests::writeJpeg(m_dir.file(QStringLiteral("b/casa.jpg")), QSize(80, 60), Qt::blue);
    const QString third =
        tests::writeJpeg(m_dir.file(QStringLiteral("c/casa.jpg")), QSize(90, 60), Qt::green);
    const auto r1 = copy(first);
    const auto r2 = copy(second);
    const auto r3 = copy(third);
    EXPECT_EQ(r1.path, m_target + QStringLiteral("casa.jpg"));
    EXPECT_EQ(r2.path, m_target + QStringLiteral("casa_1.jpg"));
    EXPECT_EQ(r3.path, m_target + QStringLiteral("casa_2.jpg"));
    EXPECT_EQ(r2.outcome, Outcome::Copied);
    EXPECT_EQ(tests::readBytes(r1.path), tests::readBytes(first));
    EXPECT_EQ(tests::readBytes(r2.path), tests::readBytes(second));
    EXPECT_EQ(tests::readBytes(r3.path), tests::readBytes(third));
}

TEST_F(MediaFileCopyTest, TheSameBytesChosenAgainAreNotCopiedTwice)
{
    const QString source =
        tests::writeJpeg(m_dir.file(QStringLiteral("a/casa.jpg")), QSize(64, 48), Qt::red);
    copy(source);
    const auto again = copy(source);
    EXPECT_EQ(again.outcome, Outcome::Present);
    EXPECT_EQ(again.path, m_target + QStringLiteral("casa.jpg"));
    EXPECT_EQ(targetEntries(), QStringList{QStringLiteral("casa.jpg")});
}

TEST_F(MediaFileCopyTest, AFileAlreadyInTheFolderStaysWhereItIs)
{
    // Also when the folder is written another way: a link to it, "." and ".." parts.
    const QString inside =
        tests::writeJpeg(m_target + QStringLiteral("casa.jpg"), QSize(64, 48), Qt::red);
    ASSERT_TRUE(QFile::link(m_dir.file(QStringLiteral("Foto")),
                            m_dir.file(QStringLiteral("collegamento"))));
    const QString spellings[] = {
        inside,
        m_dir.file(QStringLiteral("Foto/./00000042/../00000042/casa.jpg")),
        m_dir.file(QStringLiteral("collegamento/00000042/casa.jpg")),
    };
    for (const QString &spelling : spellings) {
        const auto result = copy(spelling);
        EXPECT_EQ(result.outcome, Outcome::InFolder) << spelling.toStdString();
        EXPECT_EQ(result.path, spelling);
    }
    EXPECT_EQ(targetEntries(), QStringList{QStringLiteral("casa.jpg")});
}

// Fault guarded: a file that is the target under another spelling was copied onto itself.
TEST_F(MediaFileCopyTest, TheSameFileUnderAnotherSpellingIsNotCopiedOntoItself)
{
    const QString inside =
        tests::writeJpeg(m_target + QStringLiteral("casa.jpg"), QSize(64, 48), Qt::red);
    const QByteArray before = tests::readBytes(inside);
    // A hard link elsewhere is the very same file.
    const QString elsewhere = m_dir.file(QStringLiteral("altrove/casa.jpg"));
    QDir().mkpath(m_dir.file(QStringLiteral("altrove")));
    ASSERT_EQ(
        ::link(QFile::encodeName(inside).constData(), QFile::encodeName(elsewhere).constData()), 0);
    const auto result = copy(elsewhere);
    EXPECT_EQ(result.outcome, Outcome::Present);
    EXPECT_EQ(result.path, inside);
    EXPECT_EQ(tests::readBytes(inside), before);
    EXPECT_EQ(targetEntries(), QStringList{QStringLiteral("casa.jpg")});
}

// Fault guarded: a failed copy used to pass in silence.
TEST_F(MediaFileCopyTest, AFailedCopySaysWhyAndLeavesNothingBehind)
{
    const QString source =
        tests::writeJpeg(m_dir.file(QStringLiteral("a/casa.jpg")), QSize(64, 48), Qt::red);
    // A file where the listing's folder should be: the folder cannot be made.
    tests::writeBytes(m_dir.file(QStringLiteral("Bloccata/00000042")), "x");
    // A name the folder keeps for itself.
    const QString hidden = tests::writeBytes(m_dir.file(QStringLiteral("a/.casa.jpg")), "x");
    const struct {
        QString source;
        QString photoFolder;
    } cases[] = {
        {m_dir.file(QStringLiteral("a/mancante.jpg")), m_photos},
        {m_dir.file(QStringLiteral("a")), m_photos},
        {source, m_dir.file(QStringLiteral("Bloccata"))},
        {hidden, m_photos},
    };
    for (const auto &c : cases) {
        const auto result = MediaFileCopy::intoFolder(c.source, c.photoFolder, 42);
        EXPECT_EQ(result.outcome, Outcome::Failed) << c.source.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_TRUE(result.path.isEmpty());
    }
    EXPECT_TRUE(targetEntries().isEmpty());
}

TEST_F(MediaFileCopyTest, APathTooLongForTheColumnIsRefusedBeforeAnythingIsLeft)
{
    const QString name = QString(40, QLatin1Char('x')) + QStringLiteral(".jpg");
    const QString source =
        tests::writeJpeg(m_dir.file(QStringLiteral("a/") + name), QSize(16, 16), Qt::red);
    const auto result = copy(source, 42, int(m_target.size()) + 20);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_TRUE(result.error.contains(QStringLiteral("caratteri")));
    EXPECT_TRUE(targetEntries().isEmpty());
}

// Regression: a link planted in place of a listing's folder made the copy land wherever it
// pointed (another user's folder). A link at the photo folder itself is followed.
TEST_F(MediaFileCopyTest, ALinkInPlaceOfTheListingsFolderIsNotFollowed)
{
    const QString source =
        tests::writeJpeg(m_dir.file(QStringLiteral("scelte/casa.jpg")), QSize(64, 48), Qt::red);
    tests::TempDir otherDisk;
    ASSERT_TRUE(QFile::link(otherDisk.path(), m_dir.file(QStringLiteral("Foto"))));
    tests::TempDir victim;
    ASSERT_TRUE(QFile::link(victim.path(), otherDisk.path() + QStringLiteral("/00000042")));

    const auto refused = copy(source);
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("collegamento")))
        << qPrintable(refused.error);
    EXPECT_TRUE(
        QDir(victim.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    const auto copied = copy(source, 43);
    ASSERT_EQ(copied.outcome, Outcome::Copied) << qPrintable(copied.error);
    EXPECT_EQ(copied.path, m_dir.file(QStringLiteral("Foto/00000043/casa.jpg")));
    EXPECT_EQ(tests::readBytes(otherDisk.path() + QStringLiteral("/00000043/casa.jpg")),
              tests::readBytes(source));
}

// Regression: the copy's rights were set from the umask over the photo folder's default ACL, so
// under 022 every local user could read a photo added in an editor, and under 077 no other seat
// of the agency could. Whatever the umask, a copy gets what the folder gives new files.
TEST_F(MediaFileCopyTest, TheCopyTakesThePhotoFoldersRightsWhateverTheUmask)
{
    ASSERT_TRUE(QDir().mkpath(m_photos));
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"),
                  {QStringLiteral("-m"), QStringLiteral("d:u::rwx,d:g::rwx,d:o::---"), m_photos});
    ASSERT_TRUE(setfacl.waitForFinished(30000));
    ASSERT_EQ(setfacl.exitCode(), 0) << setfacl.readAllStandardError().toStdString();
    const QString source =
        tests::writeJpeg(m_dir.file(QStringLiteral("scelte/casa.jpg")), QSize(64, 48), Qt::red);
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        QDir(m_target).removeRecursively();
        MediaFileCopy::Result result;
        {
            tests::UmaskScope umask(mask);
            result = copy(source);
        }
        ASSERT_EQ(result.outcome, Outcome::Copied) << result.error.toStdString();
        EXPECT_EQ(tests::modeOf(result.path) & 0777, mode_t(0660));
    }
}
