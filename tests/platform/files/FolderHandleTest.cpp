/*
 * Tests FolderHandle and ReplacingFile over real temporary folders with symbolic links planted in
 * them. The first test opens a root by path and asks for subfolders by a single name. Links,
 * dangling links, files and names that are not one plain component must be refused with an Italian
 * reason, and nothing may be made outside the root. The second test opens a subfolder and then
 * swaps its path for a link; a file written by name through the handle must still land in the
 * folder first opened.
 */
#include "platform/files/FolderHandle.h"
#include "platform/files/ReplacingFile.h"

#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::files::FolderHandle;
using platform::files::ReplacingFile;
using tests::readFile;
using tests::writeFile;

namespace {

QStringList entries(const QString &folder)
{
    // Every entry, hidden and system ones too, so even a stray temporary file is counted.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

TEST(FolderHandle, ASubfolderIsMadeAndOpenedButNeverThroughALink)
{
    tests::TempDir outside;
    tests::TempDir root;
    QDir().mkpath(root.file(QStringLiteral("esistente")));
    // "collegamento" leads outside the root; "sospeso" leads to a name that does not exist.
    ASSERT_TRUE(QFile::link(outside.path(), root.file(QStringLiteral("collegamento"))));
    ASSERT_TRUE(
        QFile::link(root.file(QStringLiteral("manca")), root.file(QStringLiteral("sospeso"))));
    writeFile(root.file(QStringLiteral("file")), "x");
    QString error;
    // The trailing slash is accepted and does not appear in path().
    const FolderHandle folder = FolderHandle::open(root.path() + QStringLiteral("/"), &error);
    ASSERT_TRUE(folder.isOpen()) << qPrintable(error);
    EXPECT_EQ(folder.path(), root.path());
    ASSERT_TRUE(folder.freeBytes().has_value());
    // The free space on the folder's disk must be known and above zero.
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
        error.clear();
        const FolderHandle sub = folder.subfolder(QString::fromLatin1(c.name), &error);
        EXPECT_EQ(sub.isOpen(), c.opens) << qPrintable(error);
        // For names that open, the reason is empty, which every text contains, so only isOpen
        // decides those cases.
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << qPrintable(error);
        if (c.opens) {
            EXPECT_EQ(sub.path(), root.file(QString::fromLatin1(c.name)));
        }
    }
    // Refusing the links made nothing at their targets: "outside" stays empty and "manca" was not
    // created. "a/b" made no folder "a".
    EXPECT_TRUE(entries(outside.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("manca"))));
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("a"))));

    // A folder given by path is reached through a link: it may lie on another disk.
    const FolderHandle linked =
        FolderHandle::open(root.file(QStringLiteral("collegamento")), &error);
    EXPECT_TRUE(linked.isOpen()) << qPrintable(error);
}

TEST(FolderHandle, AFileWrittenByNameLandsInTheOpenedFolderWhateverIsPlantedOnItsPath)
{
    tests::TempDir root;
    tests::TempDir outside;
    QString error;
    const FolderHandle folder =
        FolderHandle::open(root.path(), &error).subfolder(QStringLiteral("00000017"), &error);
    ASSERT_TRUE(folder.isOpen()) << qPrintable(error);

    // The folder swapped for a link after it was opened: the file still goes into it.
    ASSERT_TRUE(QDir(root.path()).rename(QStringLiteral("00000017"), QStringLiteral("spostata")));
    ASSERT_TRUE(QFile::link(outside.path(), root.file(QStringLiteral("00000017"))));
    // The file is named relative to the handle, not by path, so the link now at the old path is
    // not followed.
    ReplacingFile file(folder, QStringLiteral("casa.jpg"));
    ASSERT_TRUE(file.open()) << qPrintable(file.errorString());
    ASSERT_EQ(file.write("foto"), 4);
    ASSERT_TRUE(file.commit()) << qPrintable(file.errorString());
    // fileName still reports the path the folder was opened under, though the bytes are in
    // "spostata".
    EXPECT_EQ(file.fileName(), root.file(QStringLiteral("00000017/casa.jpg")));
    EXPECT_EQ(readFile(root.file(QStringLiteral("spostata/casa.jpg"))), QByteArray("foto"));
    EXPECT_TRUE(entries(outside.path()).isEmpty());

    // A name that climbs out, the parent name and the empty name all fail at open, each with a
    // reason.
    for (const QString &name : {QStringLiteral("../fuori.jpg"), QStringLiteral(".."), QString()}) {
        SCOPED_TRACE(qPrintable(name));
        ReplacingFile refused(folder, name);
        EXPECT_FALSE(refused.open());
        EXPECT_FALSE(refused.errorString().isEmpty());
    }
    // Only the written file is there: commit left no temporary file beside it, and the refused
    // names made nothing.
    EXPECT_EQ(entries(root.file(QStringLiteral("spostata"))),
              QStringList{QStringLiteral("casa.jpg")});
}

} // namespace
