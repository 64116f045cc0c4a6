#pragma once

#include <QString>

#include <initializer_list>

namespace desk::common {

// The separators a text is split at: any set of characters, each one a separator alone.
class CharSet {
public:
    CharSet() = default;
    CharSet(std::initializer_list<QChar> members);
    explicit CharSet(const QString &members) : m_members(members) {}

    bool contains(QChar c) const { return m_members.contains(c); }

private:
    QString m_members;
};

// Fields of a text split at every single separator; fields may be empty (two separators in
// a row enclose an empty one). Field numbers and positions count from 1. The exchange-server
// replies and commands are split this way, so the rules below must not change:
//  - an empty text has no field; a separator in the last position starts no further field,
//    so «a|b|» has two fields, while «|a» has two, the first one empty;
//  - a field that would start after the last character does not exist.
// None of these functions fails; a field number below 1 names no field.

// 0 for an empty text, else 1 + the number of separators before the last character.
qsizetype countTokens(const QString &text, const CharSet &separators);

// The position where field n starts, or 0 when the text has no field n.
qsizetype tokenStart(qsizetype n, const QString &text, const CharSet &separators);

// Field n (without separators); empty when the text has no field n.
QString getToken(qsizetype n, const QString &text, const CharSet &separators);

} // namespace desk::common
