#include "platform/files/HeldObject.h"

#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using platform::files::HeldObject;
using platform::files::ObjectKind;
using platform::files::Placement;
using tests::readFile;
using tests::writeFile;

namespace {

// A scratch tree: dir/cartella/file, dir/altrove/segreto, and links to them at the names a
// user of a shared folder could plant.
class HeldObjectTest : public ::testing::Test {
protected:
    HeldObjectTest()
    {
        writeFile(path("cartella/file"), "dentro");
        writeFile(path("altrove/segreto"), "fuori");
        EXPECT_TRUE(QFile::link(path("altrove/segreto"), path("cartella/collegamento")));
        EXPECT_TRUE(QFile::link(path("altrove"), path("cartella/sottocartella")));
    }
    QString path(const char *relative) const { return m_dir.file(QString::fromUtf8(relative)); }

    tests::TempDir m_dir;
};

TEST_F(HeldObjectTest, OpensOnlyWhatItReachesWithoutALinkAndOfTheKindAsked)
{
    const struct {
        const char *relative;
        ObjectKind kind;
        int error; // 0: opened
        const char *failure;
    } cases[] = {
        {"cartella/file", ObjectKind::File, 0, ""},
        {"cartella//./file", ObjectKind::File, 0, ""},
        {"cartella", ObjectKind::Folder, 0, ""},
        {"cartella/collegamento", ObjectKind::File, ELOOP,
         "è un collegamento simbolico, che non viene seguito"},
        {"cartella/sottocartella/segreto", ObjectKind::File, ELOOP,
         "cartella/sottocartella» è un collegamento simbolico"},
        {"cartella/sottocartella", ObjectKind::Folder, ELOOP, "è un collegamento simbolico"},
        {"cartella/file/altro", ObjectKind::File, ENOTDIR, "cartella/file» non è una cartella"},
        {"cartella", ObjectKind::File, EINVAL, "non è un file ordinario"},
        {"cartella/file", ObjectKind::Folder, ENOTDIR, "non è una cartella"},
        {"cartella/manca", ObjectKind::File, ENOENT, "il percorso non esiste"},
        {"manca/file", ObjectKind::File, ENOENT, "la cartella «"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.relative);
        const HeldObject object = HeldObject::open(path(c.relative), c.kind);
        EXPECT_EQ(object.isOpen(), c.error == 0);
        EXPECT_EQ(object.error(), c.error);
        EXPECT_TRUE(object.failure().contains(QString::fromUtf8(c.failure)))
            << object.failure().toStdString();
        if (c.error == 0) {
            EXPECT_TRUE(object.failure().isEmpty());
        }
    }
}

TEST_F(HeldObjectTest, BelowAFolderNoNameMayClimbAndMissingFoldersAreMadeOnlyWhenAsked)
{
    const HeldObject folder = HeldObject::open(path("cartella"), ObjectKind::Folder);
    ASSERT_TRUE(folder.isOpen());
    for (const char *relative : {"../altrove/segreto", "./file", ""}) {
        const HeldObject object = folder.openBelow(QString::fromUtf8(relative), ObjectKind::File);
        EXPECT_EQ(object.error(), EINVAL) << relative;
    }

    EXPECT_EQ(folder.openBelow(QStringLiteral("a/b"), ObjectKind::Folder).error(), ENOENT);
    EXPECT_FALSE(QFileInfo::exists(path("cartella/a")));
    const HeldObject made = folder.openBelow(QStringLiteral("a/b"), ObjectKind::Folder, true);
    EXPECT_TRUE(made.isOpen()) << made.failure().toStdString();
    EXPECT_TRUE(QFileInfo(path("cartella/a/b")).isDir());

    // Never made beyond a link, nor at the place it leads to.
    const HeldObject through =
        folder.openBelow(QStringLiteral("sottocartella/nuova"), ObjectKind::Folder, true);
    EXPECT_EQ(through.error(), ELOOP);
    EXPECT_FALSE(QFileInfo::exists(path("altrove/nuova")));
}

// What is done through the descriptor reaches the object opened, even after a link took its
// name.
TEST_F(HeldObjectTest, TheDescriptorKeepsTheObjectWhoseNameWasThenReplacedByALink)
{
    const HeldObject file = HeldObject::open(path("cartella/file"), ObjectKind::File);
    ASSERT_TRUE(file.isOpen());
    ASSERT_TRUE(QFile::rename(path("cartella/file"), path("cartella/spostato")));
    ASSERT_TRUE(QFile::link(path("altrove/segreto"), path("cartella/file")));

    EXPECT_EQ(readFile(file.descriptorPath()), "dentro");
    struct stat moved {};
    ASSERT_EQ(::stat(QFile::encodeName(path("cartella/spostato")).constData(), &moved), 0);
    EXPECT_EQ(file.status().st_ino, moved.st_ino);
}

TEST_F(HeldObjectTest, ACopyIsPlacedOnlyWhereNothingHasTheNameNotEvenALink)
{
    const HeldObject folder = HeldObject::open(path("cartella"), ObjectKind::Folder);
    const QString source = path("altrove/segreto");
    QString error;
    ASSERT_TRUE(QFile::link(path("altrove/nuovo"), path("cartella/pendente")));

    EXPECT_EQ(folder.placeCopy(QStringLiteral("copia"), source, 0600, &error), Placement::Made)
        << error.toStdString();
    EXPECT_EQ(readFile(path("cartella/copia")), "fuori");
    struct stat copy {};
    ASSERT_EQ(::stat(QFile::encodeName(path("cartella/copia")).constData(), &copy), 0);
    EXPECT_EQ(copy.st_mode & 07777, 0600u);

    for (const char *name : {"file", "collegamento", "pendente"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(folder.placeCopy(QString::fromUtf8(name), source, 0600, &error),
                  Placement::AlreadyThere);
    }
    EXPECT_EQ(readFile(path("cartella/file")), "dentro");
    EXPECT_FALSE(QFileInfo::exists(path("altrove/nuovo")));
    EXPECT_EQ(folder.placeCopy(QStringLiteral("../fuga"), source, 0600, &error), Placement::Failed);
    // Nothing of the copies is left beside the names.
    EXPECT_EQ(QDir(path("cartella"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .size(),
              5);
}

} // namespace
