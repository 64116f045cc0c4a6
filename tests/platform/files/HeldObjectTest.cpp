/*
 * Tests HeldObject, which opens a file or folder by path or below an already opened folder and
 * then works through that handle, over a scratch tree with links planted in it. The cases check
 * which paths open and with which errno and Italian failure text. They also check that names below
 * a folder cannot climb out, and that missing folders are made only on request and with the mode
 * their caller gives. Two more things are checked: a held file stays the same object after a link
 * takes its name, and placeCopy writes only where no entry of that name exists.
 */
#include "platform/files/HeldObject.h"

#include "tests/support/TempDir.h"
#include "tests/support/UmaskScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using platform::files::HeldObject;
using platform::files::ObjectKind;
using platform::files::Placement;
using tests::entries;
using tests::modeOf;
using tests::readFile;
using tests::UmaskScope;
using tests::writeFile;

namespace {

// A scratch tree: dir/cartella/file, dir/altrove/segreto, and links to them at the names a
// user of a shared folder could plant.
class HeldObjectTest : public ::testing::Test {
protected:
    // Built again for each test, so a test may rename or replace entries without affecting the
    // others.
    HeldObjectTest()
    {
        writeFile(path("cartella/file"), "dentro");
        writeFile(path("altrove/segreto"), "fuori");
        // "collegamento" links to a file and "sottocartella" to a folder, both leading out of
        // cartella into altrove.
        EXPECT_TRUE(QFile::link(path("altrove/segreto"), path("cartella/collegamento")));
        EXPECT_TRUE(QFile::link(path("altrove"), path("cartella/sottocartella")));
    }
    // A path under the test's temporary folder.
    QString path(const char *relative) const { return m_dir.file(QString::fromUtf8(relative)); }

    tests::TempDir m_dir;
};

TEST_F(HeldObjectTest, OpensOnlyWhatItReachesWithoutALinkAndOfTheKindAsked)
{
    // The expected errors are ELOOP for a link at the end of the path or along it, ENOTDIR for a
    // file used as a folder, EINVAL for a folder asked for as a file, and ENOENT for a missing
    // last or inner name. A doubled slash and "." still open.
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
        // For an opened object the expected piece is empty, so the check below is what shows that
        // no failure text is set.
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
    // Below a folder, a name that climbs, starts with "./" or is empty gives EINVAL, even though
    // "./file" would reach an existing file.
    for (const char *relative : {"../altrove/segreto", "./file", ""}) {
        const HeldObject object = folder.openBelow(QString::fromUtf8(relative), ObjectKind::File);
        EXPECT_EQ(object.error(), EINVAL) << relative;
    }

    // Without the third argument a missing "a" stops the walk with ENOENT, and nothing is made.
    EXPECT_EQ(folder.openBelow(QStringLiteral("a/b"), ObjectKind::Folder).error(), ENOENT);
    EXPECT_FALSE(QFileInfo::exists(path("cartella/a")));
    // With true, both "a" and "a/b" are made.
    const HeldObject made = folder.openBelow(QStringLiteral("a/b"), ObjectKind::Folder, true);
    EXPECT_TRUE(made.isOpen()) << made.failure().toStdString();
    EXPECT_TRUE(QFileInfo(path("cartella/a/b")).isDir());

    // Never made beyond a link, nor at the place it leads to.
    const HeldObject through =
        folder.openBelow(QStringLiteral("sottocartella/nuova"), ObjectKind::Folder, true);
    // The walk refuses the link "sottocartella" with ELOOP before making "nuova", so altrove does
    // not gain it.
    EXPECT_EQ(through.error(), ELOOP);
    EXPECT_FALSE(QFileInfo::exists(path("altrove/nuova")));
}

// What is done through the descriptor reaches the object opened, even after a link took its
// name.
TEST_F(HeldObjectTest, TheDescriptorKeepsTheObjectWhoseNameWasThenReplacedByALink)
{
    // Opened before the rename and the link, so the handle refers to the original file.
    const HeldObject file = HeldObject::open(path("cartella/file"), ObjectKind::File);
    ASSERT_TRUE(file.isOpen());
    ASSERT_TRUE(QFile::rename(path("cartella/file"), path("cartella/spostato")));
    ASSERT_TRUE(QFile::link(path("altrove/segreto"), path("cartella/file")));

    // Reading through descriptorPath gives "dentro", the held file's content, not "fuori", which
    // the link now at its name leads to.
    EXPECT_EQ(readFile(file.descriptorPath()), "dentro");
    struct stat moved {};
    ASSERT_EQ(::stat(QFile::encodeName(path("cartella/spostato")).constData(), &moved), 0);
    // status() reports the inode of the renamed file, which shows that the held object, not the
    // name, is examined.
    EXPECT_EQ(file.status().st_ino, moved.st_ino);
}

TEST_F(HeldObjectTest, ACopyIsPlacedOnlyWhereNothingHasTheNameNotEvenALink)
{
    const HeldObject folder = HeldObject::open(path("cartella"), ObjectKind::Folder);
    const QString source = path("altrove/segreto");
    QString error;
    // "pendente" is a dangling link whose target altrove/nuovo does not exist.
    ASSERT_TRUE(QFile::link(path("altrove/nuovo"), path("cartella/pendente")));

    EXPECT_EQ(folder.placeCopy(QStringLiteral("copia"), source, 0600, &error), Placement::Made)
        << error.toStdString();
    EXPECT_EQ(readFile(path("cartella/copia")), "fuori");
    struct stat copy {};
    ASSERT_EQ(::stat(QFile::encodeName(path("cartella/copia")).constData(), &copy), 0);
    // The permission bits of the copy are exactly the 0600 given.
    EXPECT_EQ(copy.st_mode & 07777, 0600u);

    // An existing file, a link to a file and a dangling link all count as the name being taken.
    for (const char *name : {"file", "collegamento", "pendente"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(folder.placeCopy(QString::fromUtf8(name), source, 0600, &error),
                  Placement::AlreadyThere);
    }
    // The existing file is not overwritten, and the dangling link is not followed to create its
    // target.
    EXPECT_EQ(readFile(path("cartella/file")), "dentro");
    EXPECT_FALSE(QFileInfo::exists(path("altrove/nuovo")));
    // A climbing name gives Failed, not AlreadyThere.
    EXPECT_EQ(folder.placeCopy(QStringLiteral("../fuga"), source, 0600, &error), Placement::Failed);
    // Nothing of the copies is left beside the names.
    EXPECT_EQ(entries(path("cartella")).size(), 5);
}

TEST(HeldFolder, ASubfolderIsMadeAndOpenedButNeverThroughALink)
{
    tests::TempDir outside;
    tests::TempDir root;
    QDir().mkpath(root.file(QStringLiteral("esistente")));
    ASSERT_TRUE(QFile::link(outside.path(), root.file(QStringLiteral("collegamento"))));
    ASSERT_TRUE(
        QFile::link(root.file(QStringLiteral("manca")), root.file(QStringLiteral("sospeso"))));
    writeFile(root.file(QStringLiteral("file")), "x");
    // Opened by path with links followed, unlike open().
    const HeldObject folder =
        HeldObject::openFolderFollowingLinks(root.path() + QStringLiteral("/"));
    ASSERT_TRUE(folder.isOpen()) << qPrintable(folder.failure());
    EXPECT_EQ(folder.path(), root.path());
    ASSERT_TRUE(folder.freeBytes().has_value());
    EXPECT_GT(*folder.freeBytes(), 0);

    const struct {
        const char *name;
        bool opens;
        const char *reason; // a word of the refusal
    } cases[] = {
        {"nuova", true, ""},
        {"esistente", true, ""},
        {"collegamento", false, "collegamento"},
        {"sospeso", false, "collegamento"},
        {"file", false, "cartella"},
        {"..", false, "nome"},
        {"a/b", false, "nome"},
        {"", false, "nome"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // 0777 is the mode for a folder that must be made: "nuova" is made, while "esistente" is
        // only opened.
        const HeldObject sub = folder.subfolder(QString::fromLatin1(c.name), 0777);
        // The reason is read from the refused handle itself, not from a separate error string.
        const QString &error = sub.failure();
        EXPECT_EQ(sub.isOpen(), c.opens) << qPrintable(error);
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << qPrintable(error);
        if (c.opens) {
            EXPECT_EQ(sub.path(), root.file(QString::fromLatin1(c.name)));
        }
    }
    EXPECT_TRUE(entries(outside.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("manca"))));
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("a"))));

    // A folder given by path is reached through a link: it may lie on another disk.
    const HeldObject linked =
        HeldObject::openFolderFollowingLinks(root.file(QStringLiteral("collegamento")));
    EXPECT_TRUE(linked.isOpen()) << qPrintable(linked.failure());
}

// Each caller makes its folders with its own rights: the photo folders rwx for all less the
// umask (their default ACL then gives the agency's group rwx), the set-up program's 0755.
TEST(HeldFolder, MissingFoldersAreMadeWithTheModeTheirCallerGives)
{
    tests::TempDir root;
    // Umask 0 while the test runs, so each folder made shows exactly the mode asked for.
    const UmaskScope umask(0);
    const HeldObject folder = HeldObject::open(root.path(), ObjectKind::Folder);
    ASSERT_TRUE(folder.isOpen()) << qPrintable(folder.failure());

    // subfolder makes "foto" with the 0777 it is given.
    EXPECT_TRUE(folder.subfolder(QStringLiteral("foto"), 0777).isOpen());
    // openBelow and open with the create flag make every missing folder, the inner ones included,
    // with mode 0755.
    EXPECT_TRUE(folder.openBelow(QStringLiteral("dati/sotto"), ObjectKind::Folder, true).isOpen());
    EXPECT_TRUE(HeldObject::open(root.file(QStringLiteral("altri/sotto")), ObjectKind::Folder, true)
                    .isOpen());
    EXPECT_EQ(modeOf(root.file(QStringLiteral("foto"))), 0777u);
    for (const char *made : {"dati", "dati/sotto", "altri", "altri/sotto"}) {
        SCOPED_TRACE(made);
        EXPECT_EQ(modeOf(root.file(QString::fromLatin1(made))), 0755u);
    }
}

} // namespace
