/*
 * Rewrites ":NAME" parameters into "?" markers and lists, for each marker in order, its upper-case
 * name or, for a "?" marker, its position as text. Literals, quoted identifiers and both kinds of
 * comment are copied unchanged, so a colon or question mark inside them is not a parameter.
 * Example: "where A = :a or B = :A" becomes "where A = ? or B = ?" with markers ["A", "A"].
 */
#include "SqlParameters.h"

#include "DbError.h"

namespace platform::db {

namespace {

bool isNameStart(QChar c)
{
    // Only ASCII letters and underscore start a name, so ":1" is left as text; digits and '$' may
    // follow the first character.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           c == QLatin1Char('$');
}

} // namespace

ParsedSql parseParameters(const QString &sql)
{
    ParsedSql parsed;
    QString &out = parsed.sql;
    out.reserve(sql.size());
    bool named = false;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Literal or quoted identifier; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // For an unterminated quote, j reaches n: the rest of the text is copied, and i = n +
            // 1 ends the loop.
            out += QStringView(sql).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1)) &&
                   (i == 0 || !isNameChar(sql.at(i - 1)))) {
            // A colon right after a name character, as in "A:B", is not a parameter.
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            parsed.markers.append(sql.mid(i + 1, j - i - 1).toUpper());
            out += QLatin1Char('?');
            named = true;
            i = j;
        } else if (c == QLatin1Char('?')) {
            // The count before appending is the position: "? , ?" gives markers ["0", "1"].
            parsed.markers.append(QString::number(parsed.markers.size()));
            parsed.positional = true;
            out += c;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    // Mixing is refused only after the whole scan, and then no ParsedSql is returned.
    if (named && parsed.positional)
        throw DbError(QStringLiteral("Un'istruzione SQL non può mescolare parametri :NOME e ?."));
    return parsed;
}

} // namespace platform::db
