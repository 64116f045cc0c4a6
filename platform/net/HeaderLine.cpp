#include "platform/net/HeaderLine.h"

#include <QList>

namespace platform::net {

namespace {

constexpr qsizetype kEncodedWordFrame = 12; // "=?UTF-8?B?" and "?="

bool isPlainAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 5322 atext: a word of these may stand in a phrase as it is.
bool isAtom(const QString &word)
{
    static const QString specials = QStringLiteral("!#$%&'*+-/=?^_`{|}~");
    if (word.isEmpty() || word.contains(QLatin1String("=?")))
        return false;
    for (QChar c : word)
        if (c.unicode() > 0x7e || !(c.isLetterOrNumber() || specials.contains(c)))
            return false;
    return true;
}

// Where a piece of at most `limit` bytes of `utf8` from `start` may end: never inside a
// character.
qsizetype characterEnd(const QByteArray &utf8, qsizetype start, qsizetype limit)
{
    qsizetype end = qMin(start + limit, utf8.size());
    while (end > start && end < utf8.size() && (uchar(utf8[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

// Where a piece of at most `limit` bytes of percent-encoded text may end: never inside "%XX".
qsizetype escapeEnd(const QByteArray &encoded, qsizetype start, qsizetype limit)
{
    qsizetype end = qMin(start + limit, encoded.size());
    for (qsizetype back = 1; back <= 2 && end - back >= start; ++back)
        if (end < encoded.size() && encoded[end - back] == '%')
            return end - back;
    return end;
}

} // namespace

HeaderLine::HeaderLine(const QByteArray &name) : m_out(name + ':'), m_column(name.size() + 1) {}

void HeaderLine::fold()
{
    m_out += "\r\n";
    m_column = 0;
    m_lineHasPiece = false;
}

HeaderLine &HeaderLine::piece(const QByteArray &piece)
{
    // An empty piece (a second blank in a row) never starts a line: a line of blanks only is
    // not allowed.
    const bool fits = m_column + 1 + piece.size() <= MaxLine;
    if (!fits && !piece.isEmpty() && (m_lineHasPiece || 1 + piece.size() <= MaxLine))
        fold();
    m_out += ' ' + piece;
    m_column += 1 + piece.size();
    m_lineHasPiece = true;
    return *this;
}

bool HeaderLine::isPlainText(const QString &text)
{
    return isPlainAscii(text) && !text.contains(QLatin1String("=?"));
}

HeaderLine &HeaderLine::text(const QString &text)
{
    const QStringList words = text.split(QLatin1Char(' '));
    bool plain = isPlainText(text);
    for (const QString &word : words)
        plain = plain && 1 + word.size() <= MaxLine;
    if (!plain)
        return encodedWords(text);
    for (const QString &word : words)
        piece(word.toLatin1());
    return *this;
}

HeaderLine &HeaderLine::encodedWords(const QString &text)
{
    // Blanks between encoded words are dropped by the reader, so the words may break anywhere
    // between two characters and each line is filled.
    const QByteArray utf8 = text.toUtf8();
    qsizetype start = 0;
    while (start < utf8.size()) {
        const qsizetype base64Room = roomOnLine() - kEncodedWordFrame;
        const qsizetype end =
            base64Room >= 4 ? characterEnd(utf8, start, base64Room / 4 * 3) : start;
        if (end == start) {
            fold();
            continue;
        }
        piece("=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=");
        start = end;
    }
    return *this;
}

HeaderLine &HeaderLine::phrase(const QString &text)
{
    // Text that fits in one encoded word on a line of its own goes in one, on the next line
    // when the current one has no room for it.
    const auto encodedWhole = [this](const QString &words) {
        const qsizetype oneWord = kEncodedWordFrame + (words.toUtf8().size() + 2) / 3 * 4;
        if (oneWord > MaxLine - 1)
            return false;
        if (oneWord > roomOnLine())
            fold();
        encodedWords(words);
        return true;
    };
    if (encodedWhole(text))
        return *this;
    QStringList run;
    const auto flush = [&] {
        if (!run.isEmpty() && !encodedWhole(run.join(QLatin1Char(' '))))
            encodedWords(run.join(QLatin1Char(' ')));
        run.clear();
    };
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // An atom too long for a line of its own is broken as encoded words, as in a subject.
        if (isAtom(word) && 1 + word.size() <= MaxLine) {
            flush();
            piece(word.toLatin1());
        } else {
            run.append(word);
        }
    }
    flush();
    return *this;
}

HeaderLine &HeaderLine::parameter(const QByteArray &name, const QString &value, bool last)
{
    const QByteArray separator = last ? QByteArray() : QByteArrayLiteral(";");
    if (isPlainAscii(value) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\\'))) {
        const QByteArray quoted = name + "=\"" + value.toLatin1() + '"' + separator;
        if (1 + quoted.size() <= MaxLine)
            return piece(quoted);
    }
    const QByteArray encoded = "UTF-8''" + value.toUtf8().toPercentEncoding();
    const QByteArray whole = name + "*=" + encoded + separator;
    if (1 + whole.size() <= MaxLine)
        return piece(whole);
    // RFC 2231 continuations: name*0*=UTF-8''..., name*1*=..., each on a line of its own.
    qsizetype start = 0;
    for (int section = 0; start < encoded.size(); ++section) {
        const QByteArray head = name + '*' + QByteArray::number(section) + "*=";
        const qsizetype room = MaxLine - 1 - head.size() - 1;
        const qsizetype end = escapeEnd(encoded, start, room);
        const bool final = end >= encoded.size();
        piece(head + encoded.mid(start, end - start) + (final ? separator : ";"));
        start = end;
    }
    return *this;
}

} // namespace platform::net
