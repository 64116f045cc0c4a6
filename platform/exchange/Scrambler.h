#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform::exchange {

// The byte scrambler shared by every stored password and every command of the exchange
// server. It is not encryption: it only keeps texts from being readable at a glance. Its
// output must stay byte-identical to what the exchange server and the files already stored
// expect, so its quirks are kept on purpose:
//  - only the first (length mod 256) bytes are transformed, the rest is copied unchanged
//    (a text of 256 bytes, or any multiple of 256, comes out as it went in);
//  - a 16-bit state starts at the key; each byte is XORed with the state's high byte, then
//    the state becomes (A - (state + c) * B) mod 65536, where c is the scrambled byte of
//    that position and A, B are the build's constants (build::scrambleA, build::scrambleB).
// Feeding back the scrambled byte in both directions makes the two functions inverse to
// each other. Neither can fail; the result has the length of the input.
QByteArray scrambleText(const QByteArray &plain, quint16 key);
QByteArray unscrambleText(const QByteArray &scrambled, quint16 key);

} // namespace platform::exchange
