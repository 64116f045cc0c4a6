/*
 * Packs and unpacks whole files as zlib streams for the exchange link. Each function opens the
 * source as a QFile and the target as a ReplacingFile, and drives one zlib stream through fixed
 * 1024-byte input and output buffers. It commits the target only after the whole stream has gone
 * through; any failure throws CompressionError before the commit, and ZStream ends the zlib stream
 * on every exit. decompressFile also counts its output against a cap and checks that the stream
 * ends exactly where the file does.
 */
#include "FileCompression.h"

#include "platform/files/ReplacingFile.h"

#include <QFile>

#include <zlib.h>

#include <array>

namespace platform::exchange {

namespace {

using platform::files::ReplacingFile;

// The size of both buffers and of each read; since a read returns at most this many bytes, the
// casts of byte counts to zlib's uInt fields below stay in range.
constexpr qint64 kChunk = 1024;

// When given, name replaces the path in the message, so a received file is reported by its name on
// the server rather than by its temporary copy.
QString readError(const QFile &file, const QString &name = QString())
{
    return QStringLiteral("Errore di lettura dal file «%1»: %2.")
        .arg(name.isEmpty() ? file.fileName() : name, file.errorString());
}

QString writeError(const ReplacingFile &file)
{
    return QStringLiteral("Errore di scrittura sul file «%1»: %2.")
        .arg(file.fileName(), file.errorString());
}

void openSource(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly)) {
        throw CompressionError(QStringLiteral("Impossibile aprire il file «%1»: %2.")
                                   .arg(file.fileName(), file.errorString()));
    }
}

void openTarget(ReplacingFile &file)
{
    if (!file.open()) {
        throw CompressionError(QStringLiteral("Impossibile creare il file «%1»: %2.")
                                   .arg(file.fileName(), file.errorString()));
    }
}

void writeAll(ReplacingFile &file, const char *data, qint64 size)
{
    if (size > 0 && file.write(data, size) != size)
        throw CompressionError(writeError(file));
}

void commit(ReplacingFile &file)
{
    if (!file.commit())
        throw CompressionError(writeError(file));
}

// Owns a zlib stream for one call; the end function is deflateEnd or inflateEnd.
class ZStream {
public:
    using EndFunction = int (*)(z_streamp);
    explicit ZStream(EndFunction end) : m_end(end) {}
    // Ends the stream only once started() was called, so a stream whose init failed is never
    // passed to the end function.
    ~ZStream()
    {
        if (m_started)
            m_end(&m_stream);
    }
    ZStream(const ZStream &) = delete;
    ZStream &operator=(const ZStream &) = delete;

    z_stream *get() { return &m_stream; }
    void started() { m_started = true; }

private:
    z_stream m_stream{};
    EndFunction m_end;
    bool m_started = false;
};

// Uses zlib's own message for the stream when it set one, otherwise the generic text for the
// return code.
QString zlibReason(int code, const z_stream &stream)
{
    if (stream.msg)
        return QString::fromLatin1(stream.msg);
    return QString::fromLatin1(zError(code));
}

} // namespace

CompressionError::CompressionError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

void compressFile(const QString &source, const QString &target)
{
    QFile in(source);
    openSource(in);
    ReplacingFile out(target);
    openTarget(out);

    ZStream zs(deflateEnd);
    z_stream *strm = zs.get();
    if (deflateInit(strm, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw CompressionError(QStringLiteral("Memoria insufficiente per comprimere i dati."));
    zs.started();

    std::array<char, kChunk> input{};
    std::array<char, kChunk> output{};
    int flush = Z_NO_FLUSH;
    // A read of 0 bytes is the end of the source: that pass hands deflate Z_FINISH with no input,
    // and the loop stops after it.
    while (flush != Z_FINISH) {
        const qint64 got = in.read(input.data(), kChunk);
        if (got < 0)
            throw CompressionError(readError(in));
        flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        strm->next_in = reinterpret_cast<Bytef *>(input.data());
        strm->avail_in = uInt(got);
        // deflate is called until it leaves room in the output buffer; a full buffer means more
        // output may be pending for the same input.
        do {
            strm->next_out = reinterpret_cast<Bytef *>(output.data());
            strm->avail_out = uInt(kChunk);
            const int rc = deflate(strm, flush);
            if (rc == Z_STREAM_ERROR) {
                throw CompressionError(QStringLiteral("Errore di compressione del file «%1»: %2.")
                                           .arg(source, zlibReason(rc, *strm)));
            }
            // Writes only what this call produced, because avail_out counts the unused tail of the
            // 1024 bytes.
            writeAll(out, output.data(), kChunk - strm->avail_out);
        } while (strm->avail_out == 0);
    }
    // The source is closed before the commit, since it may be the very file that the commit
    // replaces.
    in.close();
    commit(out);
}

void decompressFile(const QString &source, const QString &target, qint64 maxOutputBytes,
                    const QString &sourceName)
{
    const QString name = sourceName.isEmpty() ? source : sourceName;
    QFile in(source);
    openSource(in);
    ReplacingFile out(target);
    openTarget(out);

    ZStream zs(inflateEnd);
    z_stream *strm = zs.get();
    // Default window bits: the zlib format only, neither raw deflate nor gzip.
    if (inflateInit(strm) != Z_OK)
        throw CompressionError(QStringLiteral("Memoria insufficiente per decomprimere i dati."));
    zs.started();

    const auto damaged = [&name](const QString &reason) {
        return CompressionError(
            QStringLiteral("Il file compresso «%1» è danneggiato (%2).").arg(name, reason));
    };

    std::array<char, kChunk> input{};
    std::array<char, kChunk> output{};
    qint64 written = 0;
    bool ended = false;
    while (!ended) {
        const qint64 got = in.read(input.data(), kChunk);
        if (got < 0)
            throw CompressionError(readError(in, name));
        // The end of the input before Z_STREAM_END means a truncated stream.
        if (got == 0) {
            throw CompressionError(
                QStringLiteral("Il file compresso «%1» è incompleto.").arg(name));
        }
        strm->next_in = reinterpret_cast<Bytef *>(input.data());
        strm->avail_in = uInt(got);
        // The inner loop stops at the stream's end, or when inflate left room in the output buffer
        // and so needs more input.
        do {
            strm->next_out = reinterpret_cast<Bytef *>(output.data());
            strm->avail_out = uInt(kChunk);
            const int rc = inflate(strm, Z_NO_FLUSH);
            switch (rc) {
            case Z_OK:
            case Z_BUF_ERROR: // no progress possible until more input arrives
                break;
            case Z_STREAM_END:
                ended = true;
                break;
            case Z_NEED_DICT:
                throw damaged(QStringLiteral("richiede un dizionario predefinito"));
            case Z_MEM_ERROR:
                throw CompressionError(
                    QStringLiteral("Memoria insufficiente per decomprimere i dati."));
            default:
                throw damaged(zlibReason(rc, *strm));
            }
            const qint64 produced = kChunk - strm->avail_out;
            written += produced;
            // Checked before writing: with a cap of 1000 and a first chunk of 1024 bytes, written
            // becomes 1024 and the call throws, with nothing written for that chunk and no commit.
            if (written > maxOutputBytes) {
                throw CompressionError(
                    QStringLiteral("Il file compresso «%1» supera, una volta decompresso, la "
                                   "dimensione massima ammessa di %2 byte.")
                        .arg(name)
                        .arg(maxOutputBytes));
            }
            writeAll(out, output.data(), produced);
        } while (!ended && strm->avail_out == 0);
    }
    // The stream must fill the file: anything after its end means a wrong or damaged file.
    char probe = 0;
    // Input left in the buffer after the stream's end is already extra data; otherwise one more
    // byte is read from the file to see whether anything follows.
    const qint64 more = strm->avail_in > 0 ? 1 : in.read(&probe, 1);
    if (more < 0)
        throw CompressionError(readError(in, name));
    if (more > 0)
        throw damaged(QStringLiteral("dati estranei dopo la fine dei dati compressi"));
    in.close();
    commit(out);
}

} // namespace platform::exchange
