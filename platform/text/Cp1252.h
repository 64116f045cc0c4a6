#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace platform::text {

// Text that Windows-1252 cannot hold. what() is the Italian message for the user (UTF-8).
class EncodingError : public std::runtime_error {
public:
    EncodingError(const QString &message, qsizetype position);
    QString message() const { return QString::fromUtf8(what()); }
    // Index (in UTF-16 code units) of the first character that cannot be encoded.
    qsizetype position() const { return m_position; }

private:
    qsizetype m_position = -1;
};

// The one Windows-1252 codec of the system. Every edge that stores or sends 8-bit text
// (database, exchange wire, portal files, .par files, digests) goes through it.
//
// Encoding refuses any character outside the code page instead of writing "?", so that
// nothing is stored differently from what the user typed. The five byte values the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 controls of the same
// value, as Windows does, and encode back to the same byte: any byte string round-trips.
QByteArray encodeCp1252(const QString &text);

// Like encodeCp1252, but reports failure instead of throwing.
bool tryEncodeCp1252(const QString &text, QByteArray *out, qsizetype *badPosition = nullptr);

bool isCp1252Text(const QString &text);

// The whole character at `position` of `text`, as a message shows the one the code page
// refused: a character beyond the first 65536 comes as two halves, and both are taken.
QString characterAt(const QString &text, qsizetype position);

QString decodeCp1252(const char *data, qsizetype length);
inline QString decodeCp1252(const QByteArray &bytes)
{
    return decodeCp1252(bytes.constData(), bytes.size());
}

} // namespace platform::text
