/*
 * Tests FileSecurity against real files in a TempDir and reads the results back with getfacl
 * rather than through the class. The fixture records each get and set callback as an (error,
 * location) pair, so tests check both the ACL written and what was reported; kSuccess is (0, 0).
 * The usual order is setFileName or setFileDescriptor, which reads the current list. Then
 * addTrustee returns an index, setDirectoryRights and setFileRights fill it, and setSecurity
 * writes. The tests also cover reruns, a narrow mask, missing paths, file systems without ACLs,
 * rights no entry can grant, bad names, bad indexes and writing through a held descriptor.
 */
#include "platform/filesecurity/FileSecurity.h"
#include "platform/filesecurity/FileSecurityError.h"
#include "platform/filesecurity/SecurityCodes.h"

#include "tests/platform/filesecurity/AclTool.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace platform::filesecurity;
using tests::getfacl;
using tests::getfaclRaw;
using tests::setfacl;

namespace {

// Groups and users every Debian system has: "users" stands for the agency group, "daemon"
// and "adm" for entries someone gave before.
const QString kAgencyGroup = QStringLiteral("users");
// Used both to build FileSecurity and as the system of added trustees; addTrustee refuses another
// system name, as a test below shows.
const QString kSystem = QStringLiteral("QUESTO-PC");

using Report = std::pair<quint32, quint32>;

class FileSecurityTest : public ::testing::Test {
protected:
    FileSecurityTest()
    {
        // Also checks that each callback is handed this very object.
        m_security.setOnGetSecurity([this](const FileSecurity &sender, quint32 e, quint32 l) {
            EXPECT_EQ(&sender, &m_security);
            m_reads.emplace_back(e, l);
        });
        m_security.setOnSetSecurity(
            [this](const FileSecurity &, quint32 e, quint32 l) { m_writes.emplace_back(e, l); });
    }

    QString makeFolder(const QString &name)
    {
        const QString path = m_dir.file(name);
        EXPECT_TRUE(QDir().mkdir(path));
        return path;
    }
    QString makeFile(const QString &name)
    {
        const QString path = m_dir.file(name);
        QFile file(path);
        // Opening WriteOnly creates an empty file, which QFile closes at the end of the scope.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // What the set-up program does on each path.
    void giveFullControl(const QString &path, const QString &group = kAgencyGroup)
    {
        m_security.setFileName(path);
        const int index = m_security.addTrustee(kSystem, group, TrusteeKind::Group);
        // On a folder the directory rights become its own entry and the file rights its default
        // entry. For example, Read|Execute as file rights later shows as default r-x. On a file
        // the file rights are its own entry.
        m_security.setDirectoryRights(index, FileRight::FullControl);
        m_security.setFileRights(index, FileRight::FullControl);
        m_security.setSecurity();
    }

    tests::TempDir m_dir;
    FileSecurity m_security{kSystem};
    std::vector<Report> m_reads;
    std::vector<Report> m_writes;
};

const Report kSuccess{0, 0};

TEST_F(FileSecurityTest, FolderGetsTheGroupOnItselfAndForWhatIsCreatedInsideKeepingOldEntries)
{
    const QString folder = makeFolder(QStringLiteral("Dati con spazio"));
    // These earlier entries must survive the change.
    setfacl({QStringLiteral("-m"), QStringLiteral("g:daemon:r-x,u:daemon:---"), folder});

    giveFullControl(folder);

    EXPECT_EQ(m_reads, std::vector<Report>{kSuccess});
    EXPECT_EQ(m_writes, std::vector<Report>{kSuccess});
    const QStringList acl = getfacl(folder);
    // No default list existed, so one is built from the folder's base entries plus the group entry
    // and mask::rwx.
    EXPECT_EQ(acl,
              QStringList({"user::rwx", "user:daemon:---", "group::r-x", "group:daemon:r-x",
                           "group:users:rwx", "mask::rwx", "other::r-x",
                           // the first default ACL starts from the folder's base entries
                           "default:user::rwx", "default:group::r-x", "default:group:users:rwx",
                           "default:mask::rwx", "default:other::r-x"}));
    // Others keep r-x here, so the change grants them no write.
    EXPECT_TRUE(tests::othersCannotWrite(acl));

    // What a member of the group creates inside inherits the group's entry.
    const QString inner = makeFolder(QStringLiteral("Dati con spazio/Sotto"));
    EXPECT_TRUE(getfacl(inner).contains(QStringLiteral("group:users:rwx")));
}

TEST_F(FileSecurityTest, FileGetsTheGroupEntryOnlyWithNoDefaultList)
{
    const QString file = makeFile(QStringLiteral("Zelk.fdb"));
    // Mode 0644 gives user::rw-, group::r-- and other::r--. The named entry then brings mask::rwx,
    // as the listing below expects.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);

    giveFullControl(file);

    EXPECT_EQ(m_writes, std::vector<Report>{kSuccess});
    EXPECT_EQ(getfacl(file), QStringList({"user::rw-", "group::r--", "group:users:rwx", "mask::rwx",
                                          "other::r--"}));
}

// A second run must neither duplicate the entry nor change a byte of any list.
TEST_F(FileSecurityTest, SecondRunLeavesEveryListByteIdentical)
{
    const QString folder = makeFolder(QStringLiteral("Foto"));
    const QString file = makeFile(QStringLiteral("Update"));
    giveFullControl(folder);
    giveFullControl(file);
    const QByteArray folderAfterFirst = getfaclRaw(folder);
    const QByteArray fileAfterFirst = getfaclRaw(file);

    // A separate object reads everything anew, so nothing carries over from the first run.
    FileSecurity second(kSystem);
    std::vector<Report> secondWrites;
    second.setOnSetSecurity([&secondWrites](const FileSecurity &, quint32 e, quint32 l) {
        secondWrites.emplace_back(e, l);
    });
    for (const QString &path : {folder, file}) {
        second.setFileName(path);
        const int index = second.addTrustee(kSystem, kAgencyGroup, TrusteeKind::Group);
        second.setDirectoryRights(index, FileRight::FullControl);
        second.setFileRights(index, FileRight::FullControl);
        second.setSecurity();
    }
    EXPECT_EQ(secondWrites, std::vector<Report>({kSuccess, kSuccess}));
    // Raw output includes the header, so even the owner and group lines must match.
    EXPECT_EQ(getfaclRaw(folder), folderAfterFirst);
    EXPECT_EQ(getfaclRaw(file), fileAfterFirst);
}

// Adding a trustee that is already listed used to append a second, equal entry.
TEST_F(FileSecurityTest, ExistingEntryForTheSameGroupIsUpdatedNotDuplicated)
{
    const QString file = makeFile(QStringLiteral("Zelk"));
    setfacl({QStringLiteral("-m"), QStringLiteral("g:users:r--"), file});
    m_security.setFileName(file);
    // The count is taken after reading the existing g:users entry, so an extra trustee would show
    // as a larger size.
    const size_t before = m_security.trustees().size();

    const int index = m_security.addTrustee(QString(), kAgencyGroup, TrusteeKind::Group);

    EXPECT_EQ(m_security.trustees().size(), before);
    // The trustee returned is the existing one, carrying the Read read from the file.
    EXPECT_EQ(m_security.trustees()[static_cast<size_t>(index)].fileRights,
              FileRights(FileRight::Read));
    m_security.setFileRights(index, FileRight::FullControl);
    m_security.setSecurity();
    // Exactly one users entry remains, now rwx.
    EXPECT_EQ(getfacl(file).filter(QStringLiteral("group:users:")),
              QStringList{QStringLiteral("group:users:rwx")});
}

TEST_F(FileSecurityTest, ReadsOneTrusteePerAccountWithTheFolderAndTheInheritedRights)
{
    const QString folder = makeFolder(QStringLiteral("Cartella"));
    // Gives daemon different entries on the folder and in its defaults, plus an entry for uid
    // 4242, which has no default entry.
    setfacl(
        {QStringLiteral("-m"), QStringLiteral("g:daemon:r-x,d:g:daemon:rwx,u:4242:r--"), folder});

    m_security.setFileName(folder);

    ASSERT_EQ(m_reads, std::vector<Report>{kSuccess});
    EXPECT_TRUE(m_security.isFolder());
    const auto &trustees = m_security.trustees();
    const auto daemon = std::find_if(trustees.begin(), trustees.end(), [](const auto &t) {
        return t.kind == TrusteeKind::Group && t.name == QLatin1String("daemon");
    });
    ASSERT_NE(daemon, trustees.end());
    EXPECT_EQ(daemon->directoryRights, FileRight::Read | FileRight::Execute);
    // Default rwx is read as FullControl, matching permissionsToRights(7).
    EXPECT_EQ(daemon->fileRights, FileRights(FileRight::FullControl));
    EXPECT_EQ(daemon->systemName, kSystem);
    // An account without a name is listed by its number, and has no inherited entry.
    const auto unnamed = std::find_if(trustees.begin(), trustees.end(), [](const auto &t) {
        return t.kind == TrusteeKind::User && t.id == 4242;
    });
    ASSERT_NE(unnamed, trustees.end());
    EXPECT_EQ(unnamed->name, QStringLiteral("4242"));
    // No default entry for that user leaves its file rights unset rather than empty.
    EXPECT_FALSE(unnamed->fileRights.has_value());
    // The owner is listed exactly once.
    EXPECT_EQ(std::count_if(trustees.begin(), trustees.end(),
                            [](const auto &t) { return t.kind == TrusteeKind::Owner; }),
              1);
}

// Recomputing the mask from every entry would undo a chmod that narrowed the group class.
TEST_F(FileSecurityTest, KeepsANarrowMaskWhenTheRightsGivenNeedNoMore)
{
    const QString file = makeFile(QStringLiteral("Stretto"));
    // The mask r-- is narrower than daemon's rwx entry.
    setfacl({QStringLiteral("-m"), QStringLiteral("g:daemon:rwx,m::r--"), file});

    m_security.setFileName(file);
    const int index = m_security.addTrustee(kSystem, kAgencyGroup, TrusteeKind::Group);
    m_security.setFileRights(index, FileRight::Read);
    m_security.setSecurity();

    EXPECT_EQ(m_writes, std::vector<Report>{kSuccess});
    const QStringList acl = getfacl(file);
    // Giving users only Read needs no wider mask, so r-- stays. getfacl's effective suffix is
    // stripped, which is why daemon still shows rwx.
    EXPECT_TRUE(acl.contains(QStringLiteral("mask::r--"))) << acl.join(' ').toStdString();
    EXPECT_TRUE(acl.contains(QStringLiteral("group:users:r--")));
    EXPECT_TRUE(acl.contains(QStringLiteral("group:daemon:rwx")));
}

// A missing object used to be written with the trustees added after its failed read.
TEST_F(FileSecurityTest, MissingPathIsReportedAndNothingIsWritten)
{
    const QString missing = m_dir.file(QStringLiteral("Zelk.fdb"));

    giveFullControl(missing);

    EXPECT_EQ(m_security.fileName(), missing);
    // The read reports ENOENT at the access step, and the write is then refused because the rights
    // were never read.
    EXPECT_EQ(m_reads, std::vector<Report>({{ENOENT, kLocationReadAccess}}));
    EXPECT_EQ(m_writes, std::vector<Report>({{kRightsNotRead, kLocationWriteObject}}));
    // fileName still holds the path, but nothing was created.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(FileSecurityTest, FileSystemWithoutAccessListsEmptiesTheListAndWritesNothing)
{
    // /proc does not hold access lists, so selecting a file there clears the path and the
    // trustees.
    m_security.setFileName(QStringLiteral("/proc/version"));

    EXPECT_EQ(m_reads, std::vector<Report>({{kNoAccessLists, kLocationSelection}}));
    EXPECT_TRUE(m_security.fileName().isEmpty());
    EXPECT_TRUE(m_security.trustees().empty());
    m_security.setSecurity();
    // With no current path, later writes and reads report kNoCurrentPath.
    EXPECT_EQ(m_writes, std::vector<Report>({{kNoCurrentPath, kLocationSelection}}));
    m_security.getSecurity();
    EXPECT_EQ(m_reads.back(), Report(kNoCurrentPath, kLocationSelection));
}

TEST_F(FileSecurityTest, RightThatNoEntryCanGrantIsRefusedAndTheListStaysAsItWas)
{
    const QString file = makeFile(QStringLiteral("Zelk"));
    const QByteArray before = getfaclRaw(file);
    m_security.setFileName(file);
    const int index = m_security.addTrustee(kSystem, kAgencyGroup, TrusteeKind::Group);
    // Delete has no rwx bit; rightsToPermissions gives nullopt for it.
    m_security.setFileRights(index, FileRight::Read | FileRight::Delete);

    m_security.setSecurity();

    EXPECT_EQ(m_writes, std::vector<Report>({{kRightsNotExpressible, kLocationAddEntry}}));
    // The refusal happens while adding the entry, and the list stays byte-identical, so nothing
    // was written.
    EXPECT_EQ(getfaclRaw(file), before);
}

TEST_F(FileSecurityTest, UnknownGroupOrOtherComputerRaisesAClearError)
{
    m_security.setFileName(makeFile(QStringLiteral("Zelk")));
    try {
        m_security.addTrustee(kSystem, QStringLiteral("zelk-gruppo-inesistente"),
                              TrusteeKind::Group);
        FAIL() << "no error";
    } catch (const FileSecurityError &error) {
        // The whole message is compared, not just the exception type.
        EXPECT_EQ(error.message(), QStringLiteral("Il gruppo \"zelk-gruppo-inesistente\" non "
                                                  "esiste su questo computer."));
    }
    EXPECT_THROW(
        m_security.addTrustee(QStringLiteral("ALTRO-PC"), kAgencyGroup, TrusteeKind::Group),
        FileSecurityError);
    // A user is looked up among the users, not the groups.
    EXPECT_NO_THROW(m_security.addTrustee(kSystem, QStringLiteral("daemon"), TrusteeKind::User));
    // users is a group, so a lookup among users must fail.
    EXPECT_THROW(m_security.addTrustee(kSystem, QStringLiteral("users"), TrusteeKind::User),
                 FileSecurityError);
}

TEST_F(FileSecurityTest, IndexOutsideTheListIsRefusedWithItsNumber)
{
    m_security.setFileName(makeFile(QStringLiteral("Zelk")));
    const int size = static_cast<int>(m_security.trustees().size());
    // size is one past the end and -1 is below the start; both setters must refuse both, and the
    // message must carry the index.
    for (const int index : {size, -1}) {
        try {
            m_security.setFileRights(index, FileRight::Read);
            FAIL() << index;
        } catch (const FileSecurityError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Index [%1] is out of bounds.").arg(index));
        }
        EXPECT_THROW(m_security.setDirectoryRights(index, FileRight::Read), FileSecurityError);
    }
}

// Selected by its descriptor, the object opened gets the rights, also after its name was
// replaced by a link: where the link leads is never written.
TEST_F(FileSecurityTest, SelectedByDescriptorTheHeldObjectGetsTheRightsNotWhereItsNameNowLeads)
{
    const QString file = makeFile(QStringLiteral("Update"));
    const QString elsewhere = makeFile(QStringLiteral("segreto"));
    const QByteArray elsewhereBefore = getfaclRaw(elsewhere);
    // O_PATH|O_NOFOLLOW holds the file itself. The rename and new link then leave the held object
    // reachable only as moved.
    const int held = ::open(QFile::encodeName(file).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const QString moved = m_dir.file(QStringLiteral("Update.vecchio"));
    ASSERT_TRUE(QFile::rename(file, moved));
    ASSERT_TRUE(QFile::link(elsewhere, file));

    m_security.setFileDescriptor(held);
    // The kind is read from the descriptor, not from the name.
    EXPECT_TRUE(m_security.isFile());
    const int index = m_security.addTrustee(kSystem, kAgencyGroup, TrusteeKind::Group);
    m_security.setFileRights(index, FileRight::FullControl);
    m_security.setSecurity();
    ::close(held);

    EXPECT_EQ(m_reads, std::vector<Report>({kSuccess}));
    EXPECT_EQ(m_writes, std::vector<Report>({kSuccess}));
    EXPECT_TRUE(getfacl(moved).contains(QStringLiteral("group:users:rwx")));
    // elsewhere, where the name now leads, keeps its list byte for byte.
    EXPECT_EQ(getfaclRaw(elsewhere), elsewhereBefore);
}

// An account of another root, which this computer does not know, is written by its number.
TEST_F(FileSecurityTest, AnAccountFoundElsewhereIsAddedByItsNumber)
{
    const QString folder = makeFolder(QStringLiteral("Foto"));
    const int held = ::open(QFile::encodeName(folder).constData(), O_PATH | O_CLOEXEC);
    ASSERT_GE(held, 0);
    m_security.setFileDescriptor(held);
    // This overload takes the kind and number directly, so no local lookup is needed.
    const int index = m_security.addTrustee(TrusteeKind::Group, 4242, QStringLiteral("radice"));
    m_security.setDirectoryRights(index, FileRight::FullControl);
    m_security.setFileRights(index, FileRight::Read | FileRight::Execute);
    m_security.setSecurity();
    ::close(held);

    EXPECT_EQ(m_writes, std::vector<Report>({kSuccess}));
    // Numeric output shows 4242 as a number even if the system gives it a name.
    const QStringList acl = tests::getfacl(folder, true);
    EXPECT_TRUE(acl.contains(QStringLiteral("group:4242:rwx"))) << acl.join(' ').toStdString();
    // Directory FullControl gives the folder's own entry rwx; file rights Read|Execute give the
    // default entry r-x.
    EXPECT_TRUE(acl.contains(QStringLiteral("default:group:4242:r-x")));
}

} // namespace
