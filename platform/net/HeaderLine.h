#pragma once

#include <QByteArray>
#include <QString>

namespace platform::net {

// One header field of a message, folded as it is written (RFC 5322): pieces are added in
// order, each after a blank, and a piece that does not fit on the current line starts a new
// one ("CR LF" and the blank). Every line stays within 76 characters, the limit RFC 2047 sets
// for lines with encoded words; only a single piece longer than a line allows (an address of
// more than about 70 characters, which cannot be broken) makes a longer one.
//
// The caller adds only text it has checked (no control characters); the pieces it adds are
// written as they are.
class HeaderLine {
public:
    static constexpr qsizetype MaxLine = 76;

    explicit HeaderLine(const QByteArray &name);

    // Whether text may stand in a header as it is: printable ASCII only, and nothing a reader
    // would take for an encoded word ("=?").
    static bool isPlainText(const QString &text);

    // An unbreakable piece (ASCII), after a blank.
    HeaderLine &piece(const QByteArray &piece);
    // Unstructured text (a subject, a display name): plain ASCII words folded at their blanks,
    // or, when the text holds other characters, a word too long for a line or something a
    // reader would take for an encoded word, UTF-8 encoded words (RFC 2047, "B" encoding)
    // of whole characters, filling the lines.
    HeaderLine &text(const QString &text);
    // An RFC 2047 encoding of the text, whatever it holds.
    HeaderLine &encodedWords(const QString &text);
    // A display name (an RFC 5322 phrase): its words that are atoms and fit on a line stay
    // as they are, each run of the others becomes encoded words. Readers differ on the blank
    // between two encoded words of a phrase (the standard drops it, some keep it), so a run
    // is broken only where it must be, to fit a line.
    HeaderLine &phrase(const QString &text);
    // A parameter of a MIME header (name="value"), quoted when plain ASCII and short enough,
    // else RFC 2231 percent-encoded UTF-8, split in numbered sections to fit the lines.
    // `last` leaves out the ";" that separates it from the next one.
    HeaderLine &parameter(const QByteArray &name, const QString &value, bool last = true);

    // The field with its final CR LF.
    QByteArray bytes() const { return m_out + "\r\n"; }

private:
    qsizetype roomOnLine() const { return MaxLine - m_column - 1; }
    void fold();

    QByteArray m_out;
    qsizetype m_column = 0;
    bool m_lineHasPiece = false;
};

} // namespace platform::net
