#pragma once

// What the harnesses share: a property check that stops the run (libFuzzer keeps the input
// as a crash, the ordinary driver fails its test) and a reader that takes the fuzzer's bytes
// apart into the values a harness needs.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzz {

// Consumes the input from the front; past the end every read gives zeros or empty values.
class Input {
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    size_t remaining() const { return m_size - m_pos; }

    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t u16() { return uint16_t(byte() << 8 | byte()); }
    uint32_t u32() { return uint32_t(u16()) << 16 | u16(); }
    uint64_t u64() { return uint64_t(u32()) << 32 | u32(); }

    QByteArray bytes(size_t count)
    {
        const size_t n = count < remaining() ? count : remaining();
        const QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return out;
    }
    // A piece whose length is given by the next byte.
    QByteArray piece() { return bytes(byte()); }
    QByteArray rest() { return bytes(remaining()); }
    // A text of UTF-16 code units (surrogates alone included), its length given by one byte.
    QString text16()
    {
        const QByteArray raw = bytes(size_t(byte()) * 2);
        QString out;
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            out += QChar(char16_t(uint8_t(raw[i]) << 8 | uint8_t(raw[i + 1])));
        return out;
    }
    // A text of Latin-1 characters, its length given by one byte.
    QString latin1() { return QString::fromLatin1(piece()); }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace fuzz
