/*
 * Tests how ReplacingFile and appendToFile write files. A name that is a symbolic link, a folder,
 * a second hard link or another user's file is refused and left as it was. New content reaches the
 * name only on commit, with the chosen rights, or else with the old file's mode less setuid. A
 * file written by name into a HeldObject folder lands in the folder held open, even after that
 * folder's path is redirected. Each test builds its own TempDir trees and plants what it needs
 * with plain POSIX or Qt calls. It checks the outcome with readFile, modeOf and entries rather
 * than through the code under test.
 */
#include "platform/files/ReplacingFile.h"
#include "platform/files/FileAppend.h"
#include "platform/files/HeldObject.h"

#include "tests/support/TempDir.h"
#include "tests/support/UmaskScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using platform::files::appendToFile;
using platform::files::FileAccess;
using platform::files::HeldObject;
using platform::files::ReplacingFile;
using tests::entries;
using tests::modeOf;
using tests::readFile;
using tests::UmaskScope;
using tests::writeFile;

namespace {

// A link planted at the name must neither be followed nor be replaced.
TEST(ReplacingFile, ALinkOrAFolderAtTheNameIsRefusedAndWhatItPointsToIsKept)
{
    // Each writer is one way into the code under test: writeWhole without rights, writeWhole with
    // FileAccess{} and appendToFile. All three face the same planted link and folder and the same
    // checks.
    const struct {
        const char *name;
        std::function<bool(const QString &, QString *)> write;
    } writers[] = {
        {"replace",
         [](const QString &path, QString *error) {
             return ReplacingFile::writeWhole(path, "dal server", error);
         }},
        {"backup",
         [](const QString &path, QString *error) {
             // Passing FileAccess{} selects the overload with chosen rights; the umask test below
             // shows that it yields mode 0600.
             return ReplacingFile::writeWhole(path, "dal server", error, FileAccess{});
         }},
        {"append", [](const QString &path,
                      QString *error) { return appendToFile(path, "riga di log\n", error); }},
    };
    for (const auto &writer : writers) {
        SCOPED_TRACE(writer.name);
        // Fresh folders for each writer, so files left by one writer cannot hide or cause
        // another's result.
        tests::TempDir outside;
        tests::TempDir shared;
        const QString victim = outside.file(QStringLiteral(".bashrc"));
        writeFile(victim, "del proprietario");
        const QString planted = shared.file(QStringLiteral("casa.jpg"));
        // planted sits in the shared folder and points at victim outside it, so a writer that
        // followed it would overwrite victim.
        ASSERT_TRUE(QFile::link(victim, planted));
        const QString folder = shared.file(QStringLiteral("cartella"));
        QDir().mkpath(folder);

        QString error;
        EXPECT_FALSE(writer.write(planted, &error));
        // The message must contain the link wording, which ties the refusal to the link rather
        // than to some other failure.
        EXPECT_TRUE(error.contains(QStringLiteral("collegamento simbolico"))) << qPrintable(error);
        // For the folder only a refusal with some message is required, not a particular wording.
        EXPECT_FALSE(writer.write(folder, &error));
        EXPECT_FALSE(error.isEmpty());

        // Nothing was followed or replaced: victim keeps its text and the link still points at it.
        EXPECT_EQ(readFile(victim), QByteArray("del proprietario"));
        EXPECT_EQ(QFileInfo(planted).symLinkTarget(), victim);
        // Only the two planted names remain, so no temporary file was left behind in the shared
        // folder.
        EXPECT_EQ(entries(shared.path()),
                  (QStringList{QStringLiteral("cartella"), QStringLiteral("casa.jpg")}));
        EXPECT_TRUE(entries(folder).isEmpty());
    }
}

TEST(ReplacingFile, ChosenRightsAreExactUnderUmask022)
{
    // Under umask 022 a mode of 0664 left to the umask would come out as 0644. Getting exactly
    // 0664 shows that chosen rights are applied past the umask.
    UmaskScope scope(022);
    tests::TempDir dir;
    // Each case pairs a FileAccess (mode, optional group) with the mode expected. The group case
    // uses the effective gid, which a non-root user may always set on an owned file.
    const struct {
        const char *name;
        FileAccess access;
        mode_t mode;
    } cases[] = {
        {"owner only", FileAccess{}, 0600},
        {"own group", FileAccess{0640, unsigned(::getegid())}, 0640},
        {"wide", FileAccess{0664, std::nullopt}, 0664},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name));
        QString error;
        ASSERT_TRUE(ReplacingFile::writeWhole(path, "dati", &error, c.access)) << qPrintable(error);
        EXPECT_EQ(modeOf(path), c.mode);
        EXPECT_EQ(readFile(path), QByteArray("dati"));
    }
    // Without chosen rights a new file gets what any new file gets.
    const QString plain = dir.file(QStringLiteral("nuovo"));
    QString error;
    ASSERT_TRUE(ReplacingFile::writeWhole(plain, "x", &error));
    // With no FileAccess the umask decides, so 022 gives 0644.
    EXPECT_EQ(modeOf(plain), 0644u);
}

TEST(ReplacingFile, AnExistingFileStaysWholeUntilTheCommitAndKeepsItsModeWithoutSetuid)
{
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("Zelk.fbk"));
    writeFile(path, "copia di prima");
    // 04750 is setuid plus rwxr-x---. It lets the commit show both that the mode carries over and
    // that the setuid bit is dropped.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 04750), 0);
    {
        ReplacingFile file(path);
        ASSERT_TRUE(file.open()) << qPrintable(file.errorString());
        ASSERT_EQ(file.write("nuova"), 5);
        // Written but not committed, the name still holds the old content, so the write went to
        // another file.
        EXPECT_EQ(readFile(path), QByteArray("copia di prima"));
        // Not committed: the new file goes with the object.
    }
    // Destroyed without commit: the old content stays and the folder holds only the original name,
    // so the uncommitted file was removed.
    EXPECT_EQ(readFile(path), QByteArray("copia di prima"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Zelk.fbk")});

    ReplacingFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write("nuova"), 5);
    ASSERT_TRUE(file.commit()) << qPrintable(file.errorString());
    EXPECT_EQ(readFile(path), QByteArray("nuova"));
    // 0750 is 04750 with the setuid bit 04000 cleared.
    EXPECT_EQ(modeOf(path), 0750u);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Zelk.fbk")});
}

TEST(FileAppend, AppendsToAPlainFileAndCreatesAMissingOne)
{
    tests::TempDir dir;
    const QString path = dir.file(QStringLiteral("AggiornamentiDatabase.log"));
    QString error;
    // The first call creates the missing file and the second appends after the first line.
    ASSERT_TRUE(appendToFile(path, "uno\n", &error)) << qPrintable(error);
    ASSERT_TRUE(appendToFile(path, "due\n", &error)) << qPrintable(error);
    EXPECT_EQ(readFile(path), QByteArray("uno\ndue\n"));
}

// Regression: a log name that was a hard link to another file, or a file of another user,
// made the program append to that file.
TEST(FileAppend, AFileWithAnotherLinkOrOfAnotherOwnerIsRefusedAndKeptAsItWas)
{
    const struct {
        const char *name;
        const char *reason; // a word of the Italian refusal
        std::function<bool(const QString &log, const QString &other)> plant;
    } cases[] = {
        {"hard link to another file", "collegamento",
         [](const QString &log, const QString &other) {
             // log becomes a second hard link to the file of other, so appending to log would
             // change other.
             return ::link(QFile::encodeName(other).constData(),
                           QFile::encodeName(log).constData()) == 0;
         }},
        {"another owner", "utente",
         [](const QString &log, const QString &) {
             writeFile(log, "del proprietario");
             // Only root can give a file away; as another user the case has nothing to plant.
             return ::chown(QFile::encodeName(log).constData(), ::geteuid() + 1, gid_t(-1)) == 0;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::TempDir dir;
        const QString other = dir.file(QStringLiteral("passwd"));
        writeFile(other, "del proprietario");
        const QString log = dir.file(QStringLiteral("AggiornamentiDatabase.log"));
        // A case that cannot be planted is skipped, and only a non-root run may skip one.
        if (!c.plant(log, other)) {
            ASSERT_NE(::geteuid(), 0u) << "root plants every case";
            continue;
        }

        QString error;
        EXPECT_FALSE(appendToFile(log, "riga di log\n", &error));
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << qPrintable(error);
        // Both names keep their text, so the refused append wrote nothing through either link.
        EXPECT_EQ(readFile(log), QByteArray("del proprietario"));
        EXPECT_EQ(readFile(other), QByteArray("del proprietario"));
    }
}

TEST(ReplacingFile, AFileWrittenByNameLandsInTheOpenedFolderWhateverIsPlantedOnItsPath)
{
    tests::TempDir root;
    tests::TempDir outside;
    // subfolder creates 00000017 in the fresh root and holds it open; the rename below only works
    // because it now exists.
    const HeldObject folder = HeldObject::openFolderFollowingLinks(root.path())
                                  .subfolder(QStringLiteral("00000017"), 0777);
    ASSERT_TRUE(folder.isOpen()) << qPrintable(folder.failure());

    // The folder swapped for a link after it was opened: the file still goes into it.
    ASSERT_TRUE(QDir(root.path()).rename(QStringLiteral("00000017"), QStringLiteral("spostata")));
    ASSERT_TRUE(QFile::link(outside.path(), root.file(QStringLiteral("00000017"))));
    ReplacingFile file(folder, QStringLiteral("casa.jpg"));
    ASSERT_TRUE(file.open()) << qPrintable(file.errorString());
    ASSERT_EQ(file.write("foto"), 4);
    ASSERT_TRUE(file.commit()) << qPrintable(file.errorString());
    // fileName is built from the path the folder was opened under, although the file actually lies
    // in spostata.
    EXPECT_EQ(file.fileName(), root.file(QStringLiteral("00000017/casa.jpg")));
    EXPECT_EQ(readFile(root.file(QStringLiteral("spostata/casa.jpg"))), QByteArray("foto"));
    EXPECT_TRUE(entries(outside.path()).isEmpty());

    // A name that climbs out of the folder, or an empty name, must fail at open with a message.
    for (const QString &name : {QStringLiteral("../fuori.jpg"), QStringLiteral(".."), QString()}) {
        SCOPED_TRACE(qPrintable(name));
        ReplacingFile refused(folder, name);
        EXPECT_FALSE(refused.open());
        EXPECT_FALSE(refused.errorString().isEmpty());
    }
    // spostata holds only casa.jpg, so the refused names created nothing.
    EXPECT_EQ(entries(root.file(QStringLiteral("spostata"))),
              QStringList{QStringLiteral("casa.jpg")});
}

// Without replacing, whatever has the name keeps it, even a link or a link to nothing, and the
// new file waits for another name.
TEST(ReplacingFile, WithoutReplacingATakenNameKeepsWhatIsThereAndTheCopyTakesAnotherName)
{
    tests::TempDir root;
    tests::TempDir outside;
    writeFile(root.file(QStringLiteral("file")), "di prima");
    // sospeso is a link to a file that does not exist in outside, so creating through it would
    // make a file there.
    ASSERT_TRUE(
        QFile::link(outside.file(QStringLiteral("segreto")), root.file(QStringLiteral("sospeso"))));
    const HeldObject folder = HeldObject::openFolderFollowingLinks(root.path());
    ASSERT_TRUE(folder.isOpen()) << qPrintable(folder.failure());
    for (const char *taken : {"file", "sospeso"}) {
        SCOPED_TRACE(taken);
        // NoReplace with mode 0640 and no group.
        ReplacingFile file(folder, QString::fromLatin1(taken), FileAccess{0640, {}},
                           platform::files::Replacement::NoReplace);
        ASSERT_TRUE(file.open()) << qPrintable(file.errorString());
        ASSERT_EQ(file.write("nuovo"), 5);
        // Commit must not take a name already in use, even one that is only a dangling link.
        // nameTaken reports that this was the cause.
        EXPECT_FALSE(file.commit());
        EXPECT_TRUE(file.nameTaken());
        const QString other = QStringLiteral("altro-") + QString::fromLatin1(taken);
        // commitAs gives the same written content a free name and keeps the chosen 0640 mode.
        ASSERT_TRUE(file.commitAs(other)) << qPrintable(file.errorString());
        EXPECT_EQ(file.fileName(), root.file(other));
        EXPECT_EQ(readFile(root.file(other)), QByteArray("nuovo"));
        EXPECT_EQ(modeOf(root.file(other)), mode_t(0640));
    }
    EXPECT_EQ(readFile(root.file(QStringLiteral("file"))), QByteArray("di prima"));
    // outside stays empty, so the dangling link was never followed.
    EXPECT_TRUE(entries(outside.path()).isEmpty());
    {
        // Opened and never written: commit still fails on the taken name. The listing below shows
        // that nothing is left once the object is destroyed.
        ReplacingFile left(folder, QStringLiteral("file"), std::nullopt,
                           platform::files::Replacement::NoReplace);
        ASSERT_TRUE(left.open());
        EXPECT_FALSE(left.commit());
    }
    // Sorted because the test does not rely on the order entries returns.
    QStringList names = entries(root.path());
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("altro-file"), QStringLiteral("altro-sospeso"),
                                  QStringLiteral("file"), QStringLiteral("sospeso")}));
}

} // namespace
