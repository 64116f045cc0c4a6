// The zlib files of the exchange server: decompressFile accepts exactly the streams that
// zlib's own decoder reads whole (complete, intact, nothing after them, within the cap) and
// writes what zlib writes; on any refusal the target stays as it was. A file packed by
// compressFile reads back equal through zlib's decoder and through decompressFile.
#include "FuzzCheck.h"

#include "platform/exchange/FileCompression.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

#include <optional>

using namespace platform::exchange;

namespace {

// What zlib makes of the whole stream at once, or nothing when it is not one intact stream
// that fills the input and inflates to at most `limit` bytes.
std::optional<QByteArray> zlibInflate(const QByteArray &stream, qint64 limit)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        std::abort();
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.constData()));
    zs.avail_in = uInt(stream.size());
    QByteArray out;
    char buffer[4096];
    int rc = Z_OK;
    while (rc == Z_OK && out.size() <= limit) {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
    }
    const bool whole = rc == Z_STREAM_END && zs.avail_in == 0 && out.size() <= limit;
    inflateEnd(&zs);
    return whole ? std::optional<QByteArray>(out) : std::nullopt;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // In memory where the machine has it: the target is synced to disk on every commit.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/zelk-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/zelk-fuzz-XXXXXX"));
    fuzz::Input in(data, size);
    // The cap, from 256 bytes to 64 KiB, so that the fuzzer reaches it.
    const qint64 limit = 256 * (qint64(in.byte()) + 1);
    const QByteArray stream = in.rest();

    const QString source = folder.filePath(QStringLiteral("source.z"));
    const QString target = folder.filePath(QStringLiteral("target"));
    put(source, stream);
    put(target, QByteArrayLiteral("before"));

    const std::optional<QByteArray> expected = zlibInflate(stream, limit);
    bool refused = false;
    try {
        decompressFile(source, target, limit);
    } catch (const CompressionError &error) {
        refused = true;
        FUZZ_CHECK(!error.message().isEmpty());
    }
    FUZZ_CHECK(refused == !expected.has_value());
    FUZZ_CHECK(contents(target) == (expected ? *expected : QByteArrayLiteral("before")));
    // No temporary file is left beside the target.
    FUZZ_CHECK(QDir(folder.path()).entryList(QDir::Files).size() == 2);

    // The same bytes packed, then read back both ways.
    if (stream.size() <= 4096) {
        compressFile(source, target);
        const QByteArray packed = contents(target);
        const std::optional<QByteArray> unpacked = zlibInflate(packed, stream.size());
        FUZZ_CHECK(unpacked && *unpacked == stream);
        decompressFile(target, target, stream.size());
        FUZZ_CHECK(contents(target) == stream);
    }
    return 0;
}
