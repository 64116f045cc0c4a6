#include "Scrambler.h"

#include "BuildSettings.h"

namespace platform::exchange {

namespace {

enum class Direction { Scramble, Unscramble };

QByteArray transform(const QByteArray &input, quint16 key, Direction direction)
{
    QByteArray result = input;
    // The count of transformed bytes is held in one byte (see the header).
    const qsizetype count = input.size() % 256;
    quint32 state = key;
    for (qsizetype i = 0; i < count; ++i) {
        const quint8 in = quint8(input.at(i));
        const quint8 out = in ^ quint8(state >> 8);
        result[i] = char(out);
        const quint32 fed = direction == Direction::Scramble ? out : in;
        // Unsigned arithmetic wraps modulo 2^32, of which 65536 is a divisor.
        state = (quint32(build::scrambleA) - (state + fed) * quint32(build::scrambleB)) & 0xFFFFu;
    }
    return result;
}

} // namespace

QByteArray scrambleText(const QByteArray &plain, quint16 key)
{
    return transform(plain, key, Direction::Scramble);
}

QByteArray unscrambleText(const QByteArray &scrambled, quint16 key)
{
    return transform(scrambled, key, Direction::Unscramble);
}

} // namespace platform::exchange
