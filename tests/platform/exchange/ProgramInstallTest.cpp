/*
 * Tests how a downloaded program replaces the installed one. installProgram writes the bytes over
 * a target path and keeps the old file's permission bits. With no old file, it gives read, write
 * and execute to the owner, and read and execute to the group and others. installSignedProgram
 * first checks a manifest made by the signer tool: it must be signed by the given public key, be
 * of the expected kind and match the downloaded bytes. Otherwise it throws InstallError and leaves
 * the target untouched.
 */
#include "platform/exchange/ProgramInstall.h"
#include "tests/support/TempDir.h"
#include "tools/signer/Signer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::exchange::InstallError;
using platform::exchange::installProgram;
using platform::exchange::installSignedProgram;
using platform::exchange::UpdateKind;

using tests::readFile;
using tests::writeFile;

namespace {

// Owner read, write and execute, with read and execute for group and others: the mode a program
// with no predecessor gets.
constexpr QFileDevice::Permissions kExecutable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

TEST(ProgramInstall, ANewProgramTakesThePlaceAndTheModeOfTheOld)
{
    tests::TempDir dir;
    const QString target = dir.file(QStringLiteral("Zelk"));
    writeFile(target, "old");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(target, mode));
    installProgram("new program", target);
    EXPECT_EQ(readFile(target), QByteArray("new program"));
    // The mask 0x7077 keeps Qt's owner, group and other bits and drops the user bits, which depend
    // on who runs the test.
    EXPECT_EQ(QFile::permissions(target) & 0x7077, mode);
    // Only the target remains in the folder, hidden files included, so no temporary copy was left
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(ProgramInstall, AProgramWithoutPredecessorIsExecutableByAllWritableByItsOwner)
{
    tests::TempDir dir;
    const QString target = dir.file(QStringLiteral("Update"));
    installProgram("updater", target);
    EXPECT_EQ(readFile(target), QByteArray("updater"));
    EXPECT_EQ(QFile::permissions(target) & 0x7077, kExecutable);
}

TEST(ProgramInstall, AFailedInstallationKeepsTheOldProgramAndLeavesNoNewFile)
{
    tests::TempDir dir;
    // The target is a folder that holds a file: the rename cannot replace it.
    const QString target = dir.file(QStringLiteral("Zelk"));
    ASSERT_TRUE(QDir().mkpath(target));
    writeFile(target + QStringLiteral("/inside"), "x");
    EXPECT_THROW(installProgram("new", target), InstallError);
    // No file at all is left, and the folder still stands where the program would have gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST(ProgramInstall, AnUnsignedOrWronglySignedDownloadIsNotInstalled)
{
    tests::TempDir dir;
    const tools::signer::KeyPair keys = tools::signer::generateKeyPair();
    const QString target = dir.file(QStringLiteral("Zelk"));
    const QString download = dir.file(QStringLiteral("Zelk 1.2"));
    writeFile(target, "old");
    writeFile(download, "new");
    // A download with no manifest is refused.
    EXPECT_THROW(installSignedProgram(download, target, UpdateKind::Program, keys.publicKey),
                 InstallError);
    // A manifest signed with a key other than the trusted one fails on its signature, and the
    // message names firma.
    tools::signer::writeManifest(download, UpdateKind::Program, QStringLiteral("1.2"),
                                 tools::signer::generateKeyPair().privatePem);
    try {
        installSignedProgram(download, target, UpdateKind::Program, keys.publicKey);
        ADD_FAILURE() << "a signature under another key was accepted";
    } catch (const InstallError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("firma"))) << error.what();
    }
    EXPECT_EQ(readFile(target), QByteArray("old"));

    tools::signer::writeManifest(download, UpdateKind::Program, QStringLiteral("1.2"),
                                 keys.privatePem);
    // Only a manifest from the matching private key lets the new bytes replace the old.
    installSignedProgram(download, target, UpdateKind::Program, keys.publicKey);
    EXPECT_EQ(readFile(target), QByteArray("new"));
}

// A validly signed file of another kind (a script as the updater) was installed and run.
TEST(ProgramInstall, AManifestOfAnotherKindOrAnotherFileIsNotInstalled)
{
    tests::TempDir dir;
    const tools::signer::KeyPair keys = tools::signer::generateKeyPair();
    const QString target = dir.file(QStringLiteral("Update"));
    const QString download = dir.file(QStringLiteral("Update.new"));
    writeFile(target, "old");
    writeFile(download, "update OPZIONI set AGG_DB = 6;\n");
    tools::signer::writeManifest(download, UpdateKind::Script, QStringLiteral("6"),
                                 keys.privatePem);
    // A validly signed Script manifest does not pass as an Updater.
    EXPECT_THROW(installSignedProgram(download, target, UpdateKind::Updater, keys.publicKey),
                 InstallError);
    tools::signer::writeManifest(download, UpdateKind::Updater, QStringLiteral("1.2"),
                                 keys.privatePem);
    // The manifest now fits kind and key but was made for the earlier bytes, so the changed file
    // is refused.
    writeFile(download, "other bytes");
    EXPECT_THROW(installSignedProgram(download, target, UpdateKind::Updater, keys.publicKey),
                 InstallError);
    EXPECT_EQ(readFile(target), QByteArray("old"));
}

} // namespace
