/*
 * Checks compressFile and decompressFile against the standard zlib implementation, run through
 * python3 as a child process, in both directions and at levels 1, 6 and 9. The sample contents
 * cover an empty file, one byte, 1023, 1024 and 1025 bytes, and large incompressible and
 * compressible data. Further tests require that a broken or oversized stream throws a
 * CompressionError naming the source, creates no target and leaves an existing target unchanged.
 * They also require that one path can serve as both source and target, and that a missing source
 * or target folder is an error.
 */
#include "platform/exchange/FileCompression.h"

#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <random>

using platform::exchange::compressFile;
using platform::exchange::CompressionError;
using platform::exchange::decompressFile;

namespace {

// The standard zlib implementation, through Python's zlib module, checks our files and
// writes the streams we read. Each script works on pairs of file names (one start per test).
const char *const kPythonDecompress =
    "import sys, zlib\n"
    "for source, target in zip(sys.argv[1::2], sys.argv[2::2]):\n"
    "    open(target, 'wb').write(zlib.decompress(open(source, 'rb').read()))\n";
// Here argv[1] is the level and the pairs start at argv[2]. For example, ["6", "a", "b"]
// compresses a into b at level 6.
const char *const kPythonCompress = // level, then pairs of files
    "import sys, zlib\n"
    "for source, target in zip(sys.argv[2::2], sys.argv[3::2]):\n"
    "    data = open(source, 'rb').read()\n"
    "    open(target, 'wb').write(zlib.compress(data, int(sys.argv[1])))\n";

void runPython(const char *script, const QStringList &arguments)
{
    QProcess python;
    // With -c the script comes from the argument, so everything after it reaches sys.argv[1:].
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + arguments);
    // Waits with no time limit. Because this helper returns void, a failed ASSERT here ends only
    // the helper, and the calling test goes on after the failure is recorded.
    ASSERT_TRUE(python.waitForFinished(-1)) << qPrintable(python.errorString());
    ASSERT_EQ(python.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly truncates an existing file, so writing shorter bytes over a longer file leaves no
    // tail behind.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file reads as empty. A comparison against expected bytes then fails
    // instead of throwing.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QByteArray noise(qsizetype size)
{
    // Seeding with the size gives the same bytes for a given size on every run.
    std::mt19937 generator{unsigned(size)};
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(generator() & 0xFF);
    return bytes;
}

QByteArray prose(qsizetype size)
{
    const QByteArray line = "Appartamento in vendita, tre locali, cantina e box auto.\r\n";
    // Repeats the line size / length + 1 times, which always gives at least `size` bytes, then
    // cuts the result to exactly `size`.
    return line.repeated(size / line.size() + 1).left(size);
}

struct Contents {
    const char *name;
    QByteArray bytes;
};

std::vector<Contents> sampleContents()
{
    return {
        {"empty", QByteArray()},
        {"one byte", QByteArray("x")},
        {"one chunk less one", noise(1023)},
        {"one chunk", noise(1024)},
        {"one chunk and one", noise(1025)},
        {"incompressible", noise(200 * 1024)},
        {"compressible", prose(300 * 1024)},
    };
}

// Python's zlib stream of `bytes`, as a file in `dir`.
QString pythonStream(const tests::TempDir &dir, const QByteArray &bytes, int level = 6)
{
    // The fixed names plain.bin and stream.z are overwritten by each call. That is why both still
    // appear in the final file listing of BrokenStreamsAreErrorsAndLeaveNoTarget.
    writeFile(dir.file(QStringLiteral("plain.bin")), bytes);
    const QString stream = dir.file(QStringLiteral("stream.z"));
    runPython(kPythonCompress,
              {QString::number(level), dir.file(QStringLiteral("plain.bin")), stream});
    return stream;
}

void expectFailure(const QString &source, const QString &target, const char *messagePart,
                   qint64 limit = platform::exchange::kDefaultInflateLimit)
{
    try {
        // If this returns normally the test fails. Any exception other than CompressionError
        // propagates out of the helper.
        decompressFile(source, target, limit);
        ADD_FAILURE() << "no error for " << qPrintable(source);
    } catch (const CompressionError &error) {
        // The message must name the source path and contain the expected Italian wording.
        EXPECT_TRUE(error.message().contains(source)) << error.what();
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(messagePart))) << error.what();
    }
}

} // namespace

TEST(FileCompression, StandardZlibReadsWhatWeCompress)
{
    tests::TempDir dir;
    const std::vector<Contents> contents = sampleContents();
    QStringList pairs;
    for (size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE(contents[i].name);
        const QString plain = dir.file(QStringLiteral("plain%1.bin").arg(i));
        const QString packed = dir.file(QStringLiteral("packed%1.z").arg(i));
        writeFile(plain, contents[i].bytes);
        compressFile(plain, packed);
        const QByteArray stream = readFile(packed);
        // zlib header of a 32 KiB window at the default level.
        ASSERT_GE(stream.size(), 2);
        EXPECT_EQ(quint8(stream.at(0)), 0x78);
        EXPECT_EQ(quint8(stream.at(1)), 0x9C);
        pairs << packed << dir.file(QStringLiteral("back%1.bin").arg(i));
    }
    runPython(kPythonDecompress, pairs);
    for (size_t i = 0; i < contents.size(); ++i) {
        EXPECT_EQ(readFile(dir.file(QStringLiteral("back%1.bin").arg(i))), contents[i].bytes)
            << contents[i].name;
    }
}

TEST(FileCompression, WeReadWhatStandardZlibCompresses)
{
    tests::TempDir dir;
    const std::vector<Contents> contents = sampleContents();
    // Each level uses one python start for all contents, and the level is part of each stream's
    // file name so the levels don't overwrite one another.
    for (int level : {1, 6, 9}) {
        QStringList pairs{QString::number(level)};
        for (size_t i = 0; i < contents.size(); ++i) {
            const QString plain = dir.file(QStringLiteral("plain%1.bin").arg(i));
            writeFile(plain, contents[i].bytes);
            pairs << plain << dir.file(QStringLiteral("stream%1-%2.z").arg(level).arg(i));
        }
        runPython(kPythonCompress, pairs);
        for (size_t i = 0; i < contents.size(); ++i) {
            SCOPED_TRACE(std::string(contents[i].name) + " level " + std::to_string(level));
            // The same target is reused, so each decompression must replace the previous output
            // completely.
            const QString target = dir.file(QStringLiteral("target.bin"));
            decompressFile(dir.file(QStringLiteral("stream%1-%2.z").arg(level).arg(i)), target);
            EXPECT_EQ(readFile(target), contents[i].bytes);
        }
    }
}

TEST(FileCompression, TargetIsReplacedAndMayBeTheSource)
{
    tests::TempDir dir;
    const QString file = dir.file(QStringLiteral("file.bin"));
    const QByteArray contents = prose(5000);
    // A longer file is written first so that any leftover tail would show up. Compression then
    // runs in place.
    writeFile(file, QByteArray("older and longer contents than the stream").repeated(500));
    writeFile(file, contents);
    compressFile(file, file);
    EXPECT_NE(readFile(file), contents);
    decompressFile(file, file);
    EXPECT_EQ(readFile(file), contents);
    // No temporary or side file may remain beside the result.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file.bin")});
}

// Regression: a truncated or damaged stream was reported only in part, and the partly
// written target stayed on disk as if it were the transferred file.
TEST(FileCompression, BrokenStreamsAreErrorsAndLeaveNoTarget)
{
    tests::TempDir dir;
    const QByteArray plain = noise(8000) + prose(8000);
    const QByteArray good = readFile(pythonStream(dir, plain));
    ASSERT_GT(good.size(), 100);

    QByteArray flipped = good;
    // XOR with 0x55 changes several bits of a byte in the middle of the compressed data.
    flipped[good.size() / 2] = char(flipped.at(good.size() / 2) ^ 0x55);
    QByteArray badChecksum = good;
    // The last four bytes of a zlib stream are its Adler-32 checksum, so this damages only the
    // checksum.
    badChecksum[good.size() - 1] = char(badChecksum.at(good.size() - 1) ^ 0x01);
    QByteArray badHeader = good;
    // The first two header bytes form a number that must be a multiple of 31, so flipping one bit
    // of the second byte makes the header invalid.
    badHeader[1] = char(badHeader.at(1) ^ 0x01);

    struct Case {
        const char *name;
        QByteArray bytes;
        const char *messagePart;
    };
    // Streams that stop early must be reported as incomplete ("incompleto"). Altered bytes,
    // non-zlib data and bytes after the end must be reported as damaged ("danneggiato").
    const Case cases[] = {
        {"empty file", QByteArray(), "incompleto"},
        {"header only", good.left(2), "incompleto"},
        {"half the stream", good.left(good.size() / 2), "incompleto"},
        {"no checksum", good.left(good.size() - 4), "incompleto"},
        {"last byte missing", good.left(good.size() - 1), "incompleto"},
        {"flipped data byte", flipped, "danneggiato"},
        {"wrong checksum", badChecksum, "danneggiato"},
        {"wrong header", badHeader, "danneggiato"},
        {"not compressed", prose(3000), "danneggiato"},
        {"bytes after the stream", good + "x", "danneggiato"},
    };
    const QString source = dir.file(QStringLiteral("broken.z"));
    const QString target = dir.file(QStringLiteral("target.bin"));
    const QString existing = dir.file(QStringLiteral("existing.bin"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(source, c.bytes);
        expectFailure(source, target, c.messagePart);
        EXPECT_FALSE(QFile::exists(target));
        // A target that was there before stays as it was.
        writeFile(existing, "earlier contents");
        // A failure must not touch a target that already existed.
        expectFailure(source, existing, c.messagePart);
        EXPECT_EQ(readFile(existing), QByteArray("earlier contents"));
    }
    // Only the inputs and the pre-existing target may remain; target.bin must never have been left
    // behind.
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("broken.z"), QStringLiteral("existing.bin"),
                                 QStringLiteral("plain.bin"), QStringLiteral("stream.z")}));
}

TEST(FileCompression, OutputBeyondTheLimitIsAnError)
{
    tests::TempDir dir;
    const qint64 size = 1 << 20;
    // One MiB of zeros at level 9 gives a small stream that expands to exactly `size` bytes.
    const QString stream = pythonStream(dir, QByteArray(size, '\0'), 9);
    const QString target = dir.file(QStringLiteral("target.bin"));

    // A limit equal to the output size is allowed, while size - 1 must fail with "dimensione
    // massima".
    decompressFile(stream, target, size);
    EXPECT_EQ(readFile(target).size(), size);
    // Removed so that the next check shows the failing call created nothing.
    QFile::remove(target);

    expectFailure(stream, target, "dimensione massima", size - 1);
    EXPECT_FALSE(QFile::exists(target));
}

TEST(FileCompression, MissingSourceOrTargetFolderIsAnError)
{
    tests::TempDir dir;
    const QString plain = dir.file(QStringLiteral("plain.bin"));
    writeFile(plain, "abc");
    const QString missing = dir.file(QStringLiteral("missing.bin"));
    // None of the folders in this path exist.
    const QString nowhere = dir.file(QStringLiteral("no/such/folder/out.bin"));

    EXPECT_THROW(compressFile(missing, dir.file(QStringLiteral("out.z"))), CompressionError);
    EXPECT_THROW(decompressFile(missing, dir.file(QStringLiteral("out.bin"))), CompressionError);
    try {
        compressFile(plain, nowhere);
        ADD_FAILURE() << "no error";
    } catch (const CompressionError &error) {
        // The message must start with "Impossibile creare il file" and name the target path.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Impossibile creare il file")))
            << error.what();
        EXPECT_TRUE(error.message().contains(nowhere)) << error.what();
    }
    // Neither failing call may leave an output file behind.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("out.z"))));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("out.bin"))));
}
