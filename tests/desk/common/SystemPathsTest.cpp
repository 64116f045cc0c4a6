/*
 * Checks the folders, names and temporary files given by getSystemPath, createTempFile and
 * privateTempFolder, and the text getVersionString gives. TMPDIR and the XDG folders point at
 * fresh temporary folders during each test. The fixture saves each variable before SetUp
 * overwrites it, and TearDown puts it back or unsets it, so later tests see the process's own
 * environment. Temporary files are expected in a per-user folder, zelk- followed by the effective
 * user id, with mode 0700 and files of mode 0600. A folder there that others could use, or that is
 * not a folder, must be refused.
 */
#include "desk/common/SystemPaths.h"
#include "desk/common/VersionInfo.h"

#include "BuildSettings.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using desk::common::createTempFile;
using desk::common::getSystemPath;
using desk::common::getVersionString;
using desk::common::privateTempFolder;
using desk::common::SystemPathError;

namespace {

// Points the temporary folder and the XDG folders of this test process at a fresh folder.
class SystemPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // wasSet tells an empty value from an unset one, since qgetenv returns an empty array for
        // both.
        for (const char *name : {"TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        }
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.file(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.file(QStringLiteral("data"))));
    }
    void TearDown() override
    {
        for (const Saved &s : m_saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

    QString privateFolder() const
    {
        // The name the code under test is expected to use, for example zelk-1000 under TMPDIR for
        // user id 1000.
        return m_tmp.path() + QStringLiteral("/zelk-%1").arg(geteuid());
    }

    // mkdir alone applies the process umask, so a requested 0777 could come out as 0755; the chmod
    // gives the exact mode.
    static void makeFolder(const QByteArray &path, mode_t mode)
    {
        ASSERT_EQ(::mkdir(path.constData(), mode), 0);
        ASSERT_EQ(::chmod(path.constData(), mode), 0); // past the umask
    }

    static mode_t modeOf(const QString &path)
    {
        // lstat describes a symbolic link itself rather than its target; the mask keeps the
        // permission, setuid, setgid and sticky bits and drops the file type.
        struct stat info {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << qPrintable(path);
        return info.st_mode & 07777;
    }

    struct Saved {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    // m_tmp stands for TMPDIR. m_home holds the config and data folders and is the target of the
    // link case.
    tests::TempDir m_tmp;
    tests::TempDir m_home;
    QList<Saved> m_saved;
};

} // namespace

// Regression: temporary files had predictable names in the shared temporary folder and were
// not created, so another user could take the name first or plant a link there.
TEST_F(SystemPathsTest, TemporaryFilesAreNewPrivateFilesInAPrivateFolder)
{
    QSet<QString> names;
    for (int i = 0; i < 20; ++i) {
        // Odd rounds use getSystemPath(8) and even rounds createTempFile, so names must be unique
        // across both ways and all twenty rounds.
        const QString name = i % 2 ? getSystemPath(8) : createTempFile();
        ASSERT_FALSE(name.isEmpty());
        EXPECT_FALSE(names.contains(name)) << qPrintable(name);
        names.insert(name);
        const QFileInfo info(name);
        EXPECT_TRUE(info.isFile()) << qPrintable(name);
        // Size 0 shows that the file was actually created, not merely named.
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), privateFolder());
        EXPECT_TRUE(info.fileName().startsWith(QLatin1Char('~')));
        EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".tmp")));
        EXPECT_EQ(modeOf(name), mode_t(0600)) << qPrintable(name);
        EXPECT_EQ(info.ownerId(), geteuid());
    }
    EXPECT_EQ(modeOf(privateFolder()), mode_t(0700));
    EXPECT_EQ(QFileInfo(privateFolder()).ownerId(), geteuid());
    EXPECT_EQ(privateTempFolder(), privateFolder() + QLatin1Char('/'));

    const QString xml = createTempFile(QStringLiteral(".xml"));
    EXPECT_TRUE(xml.endsWith(QStringLiteral(".xml")));
    EXPECT_TRUE(QFileInfo(xml).isFile());
    // A suffix with a path separator is refused, so a name cannot lead out of the private folder.
    EXPECT_THROW(createTempFile(QStringLiteral("/../x")), SystemPathError);
}

TEST_F(SystemPathsTest, AFolderThatOthersCouldUseIsRefused)
{
    const QString folder = privateFolder();
    const QByteArray path = QFile::encodeName(folder);
    struct Case {
        const char *name;
        std::function<void()> prepare;
    };
    // Each case puts something in the private folder's place: a folder open to the group or to
    // all, one without the owner's write right, a link to m_home, or a plain file.
    const Case cases[] = {
        {"open to the group", [&] { makeFolder(path, 0750); }},
        {"open to all", [&] { makeFolder(path, 0777); }},
        {"without write right", [&] { makeFolder(path, 0500); }},
        {"a symbolic link", [&] { QFile::link(m_home.path(), folder); }},
        {"a plain file",
         [&] {
             QFile f(folder);
             f.open(QIODevice::WriteOnly);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Both ways of making a temporary file must fail, the first by throwing and the second by
        // returning empty text.
        EXPECT_THROW(createTempFile(), SystemPathError);
        EXPECT_TRUE(getSystemPath(8).isEmpty());
        // Nothing may be created through the link into m_home.
        EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files), QStringList());
        const QFileInfo left(folder);
        // A link to a folder also answers isDir, so links are removed as files and m_home is left
        // in place; each case thus starts with the place free.
        if (left.isDir() && !left.isSymLink())
            ASSERT_TRUE(QDir(folder).removeRecursively());
        else
            ASSERT_TRUE(QFile::remove(folder));
    }
    EXPECT_FALSE(createTempFile().isEmpty()); // made afresh once the place is free
}

TEST_F(SystemPathsTest, FoldersAndNamesByIndex)
{
    const QString config = m_home.file(QStringLiteral("config"));
    const QString data = m_home.file(QStringLiteral("data"));
    // Indexes with fixed results: 5, -1 and 15 give empty text, and 12 gives the build's version
    // text.
    const struct {
        int index;
        QString expected;
    } exact[] = {
        {0, m_tmp.path() + QLatin1Char('/')},
        {1, QStringLiteral("/usr/lib/")},
        {2, QStringLiteral("/usr/")},
        {4, config + QStringLiteral("/autostart/")},
        {5, QString()},
        {9, data + QLatin1Char('/')},
        {11, data + QStringLiteral("/applications/")},
        {12, QString::fromUtf8(build::versionText)},
        {-1, QString()},
        {15, QString()},
    };
    for (const auto &c : exact)
        EXPECT_EQ(getSystemPath(c.index), c.expected) << "index " << c.index;

    // Indexes 10, 13 and 14 depend on the machine, so only their form is checked: a folder path
    // ending in '/' and longer than the root.
    for (int index : {10, 13, 14}) {
        EXPECT_TRUE(getSystemPath(index).endsWith(QLatin1Char('/'))) << "index " << index;
        EXPECT_GT(getSystemPath(index).size(), 1) << "index " << index;
    }
    EXPECT_EQ(getSystemPath(13), getSystemPath(10));

    // Indexes 3 and 6 give names in upper case with no dot.
    for (int index : {3, 6}) {
        const QString name = getSystemPath(index);
        EXPECT_FALSE(name.isEmpty()) << "index " << index;
        EXPECT_EQ(name, name.toUpper()) << "index " << index;
        EXPECT_FALSE(name.contains(QLatin1Char('.'))) << "index " << index;
    }
}

TEST_F(SystemPathsTest, MessageOfTheLastSystemError)
{
    const QString missing = m_tmp.file(QStringLiteral("missing"));
    ASSERT_NE(::access(QFile::encodeName(missing).constData(), F_OK), 0);
    // errno is captured straight away, before any other call can change it; index 7 turns the
    // current errno into text, so EACCES must give a different message from ENOENT.
    const int noEntry = errno;
    const QString message = getSystemPath(7);
    errno = EACCES;
    const QString denied = getSystemPath(7);
    EXPECT_EQ(noEntry, ENOENT);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(denied.isEmpty());
    EXPECT_NE(message, denied);
    EXPECT_FALSE(message.endsWith(QLatin1Char('\n')));
}

TEST(VersionInfo, OnlyTheRunningProgramHasAFileVersion)
{
    const QString version = QString::fromUtf8(build::versionText);
    // /proc/self/exe resolves to this test program, which is the running program.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const struct {
        QString file;
        QString value;
        QString expected;
    } cases[] = {
        {QString(), QStringLiteral("FileVersion"), version},
        {QString(), QStringLiteral("fileversion"), version},
        {self, QStringLiteral("FileVersion"), version},
        {QString(), QStringLiteral("ProductName"), QString()},
        {QString(), QString(), QString()},
        {QStringLiteral("/bin/sh"), QStringLiteral("FileVersion"), QString()},
        {QStringLiteral("/no/such/file"), QStringLiteral("FileVersion"), QString()},
    };
    // A version is given only for FileVersion, in any letter case, and only for the running
    // program, named by an empty path or its own path. Other names, other files and an empty name
    // give empty text.
    for (const auto &c : cases) {
        EXPECT_EQ(getVersionString(c.file, c.value), c.expected)
            << qPrintable(c.file) << " " << qPrintable(c.value);
    }
}
