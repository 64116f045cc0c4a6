#pragma once

#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace platform::exchange {

// A file that could not be packed or unpacked. what() is the Italian message for the user
// (UTF-8), naming the file and the cause.
class CompressionError : public std::runtime_error {
public:
    explicit CompressionError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Upper bound of decompressFile's output unless the caller gives another one: far above
// any transfer file, low enough that a forged stream cannot fill the disk.
inline constexpr qint64 kDefaultInflateLimit = qint64(2) << 30; // 2 GiB

// Both functions read and write 1024 bytes at a time and use the zlib format (two-byte
// header, deflate data, Adler-32 trailer), which is what the exchange server sends and
// expects (file transfers and update downloads).
//
// The target is written to a temporary file in the target's folder and renamed into place
// only when all went well, so on any error no partly written target is left: a target that
// existed before stays as it was, and none appears otherwise. Every error throws
// CompressionError; both files are closed on every path. The source may be the target.

// Writes `source` compressed at zlib's default level into `target`, replacing it.
void compressFile(const QString &source, const QString &target);

// Writes the inflated contents of the zlib stream in `source` into `target`, replacing it.
// The stream must be complete and intact and must fill the whole file: a truncated stream,
// damaged data, a wrong checksum, bytes after the end of the stream, or more than
// `maxOutputBytes` of output are errors. The messages call the source `sourceName` when one
// is given (a received file is known by its name on the server, not by its temporary copy).
void decompressFile(const QString &source, const QString &target,
                    qint64 maxOutputBytes = kDefaultInflateLimit,
                    const QString &sourceName = QString());

} // namespace platform::exchange
