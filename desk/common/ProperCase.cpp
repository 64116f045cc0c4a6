/*
 * Proper-cases typed names: properCaseName splits the text into blank-separated words with the
 * Tokens helpers, runs each word through properCaseWord and trims the ends of the result.
 * properCaseWord chooses, in order, a fixed spelling for street abbreviations and misspellings,
 * upper case for Roman numerals, or lower case capitalised piece by piece through capitaliseAt.
 * Every case change goes through toUpperChar and toLowerChar, so only a-z and the Windows-1252
 * pairs ever change.
 */
#include "ProperCase.h"

#include "desk/common/Tokens.h"

#include <array>

namespace desk::common {

namespace {

// Case pairs outside a-z that Windows-1252 holds in both cases: Š, Œ, Ž, Ÿ; the Latin-1
// letters À to Þ (except ×) pair with à to þ by 0x20. ß, µ, ª and º have no partner there.
constexpr std::array<std::pair<char16_t, char16_t>, 4> kExtraPairs = {{
    {0x0160, 0x0161}, // Š š
    {0x0152, 0x0153}, // Œ œ
    {0x017D, 0x017E}, // Ž ž
    {0x0178, 0x00FF}, // Ÿ ÿ
}};

QChar toUpperChar(QChar c)
{
    const char16_t u = c.unicode();
    // Example: é (0xE9) minus 0x20 gives É (0xC9); ÷ (0xF7) has no partner and is excluded, and ÿ
    // (0xFF) lies above the range and is handled by kExtraPairs.
    if ((u >= u'a' && u <= u'z') || (u >= 0x00E0 && u <= 0x00FE && u != 0x00F7))
        return QChar(char16_t(u - 0x20));
    for (const auto &[upper, lower] : kExtraPairs) {
        if (u == lower)
            return QChar(upper);
    }
    return c;
}

QChar toLowerChar(QChar c)
{
    const char16_t u = c.unicode();
    // Example: À (0xC0) plus 0x20 gives à (0xE0); ß (0xDF) lies above the range and stays as it
    // is.
    if ((u >= u'A' && u <= u'Z') || (u >= 0x00C0 && u <= 0x00DE && u != 0x00D7))
        return QChar(char16_t(u + 0x20));
    for (const auto &[upper, lower] : kExtraPairs) {
        if (u == upper)
            return QChar(lower);
    }
    return c;
}

QString toUpperText(QString text)
{
    for (QChar &c : text)
        c = toUpperChar(c);
    return text;
}

QString toLowerText(QString text)
{
    for (QChar &c : text)
        c = toLowerChar(c);
    return text;
}

QString upperFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = toUpperChar(text.at(0));
    return text;
}

QString capitaliseAt(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return text;
    // With no separator only the first letter is raised; the rest stays as passed in.
    if (!text.contains(separator))
        return upperFirst(text);
    const CharSet set{separator};
    QString result;
    const qsizetype count = countTokens(text, set);
    for (qsizetype i = 1; i <= count; ++i) {
        const QString field = getToken(i, text, set);
        if (field.isEmpty())
            continue;
        if (!result.isEmpty())
            result += separator;
        result += upperFirst(toLowerText(field));
    }
    return result;
}

bool isStreetAbbreviation(const QString &upper)
{
    static const std::array<QLatin1String, 12> kAbbreviations = {
        QLatin1String("C.DA"),  QLatin1String("C.SO"), QLatin1String("C.NA"),
        QLatin1String("F.LLI"), QLatin1String("L.GO"), QLatin1String("P.LE"),
        QLatin1String("P.TTA"), QLatin1String("P.ZA"), QLatin1String("P.ZZA"),
        QLatin1String("S.TA"),  QLatin1String("V.LE"), QLatin1String("V.LO"),
    };
    for (const QLatin1String &a : kAbbreviations) {
        if (upper == a)
            return true;
    }
    return false;
}

QString properCaseWord(const QString &field)
{
    const QString lower = toLowerText(field);
    const QString upper = toUpperText(field);
    if (lower.isEmpty())
        return QString();
    // Matched on the upper-cased word, so any typed case counts: «p.ZA» gives «P.za».
    if (isStreetAbbreviation(upper))
        return upperFirst(lower);
    if (upper == QLatin1String("P.ZAZ") || upper == QLatin1String("P.ZZ"))
        return QStringLiteral("P.zza");
    if (upper == QLatin1String("VIA.LE"))
        return QStringLiteral("V.le");
    // «xiv» becomes «XIV». An empty word never gets here, because the empty check comes first.
    if (isRomanNumeral(lower))
        return upper;
    // Example: «l'aquila» becomes «L'aquila» in the dot pass (no dot, so only the first letter is
    // raised), then «L'Aquila» in the apostrophe pass, and stays that way in the hyphen pass.
    return capitaliseAt(capitaliseAt(capitaliseAt(lower, QLatin1Char('.')), QLatin1Char('\'')),
                        QLatin1Char('-'));
}

bool isBlankOrControl(QChar c)
{
    // Every code point up to the space counts, so tabs and line breaks are included.
    return c.unicode() <= 0x20;
}

} // namespace

bool isRomanNumeral(const QString &word)
{
    if (toLowerText(word) == QLatin1String("vivi"))
        return false;
    for (QChar c : word) {
        const QChar u = toUpperChar(c);
        if (u != QLatin1Char('I') && u != QLatin1Char('V') && u != QLatin1Char('X'))
            return false;
    }
    return true;
}

QString properCaseName(const QString &text)
{
    const CharSet blank{QLatin1Char(' ')};
    QString result;
    const qsizetype count = countTokens(text, blank);
    for (qsizetype i = 1; i <= count; ++i) {
        result += properCaseWord(getToken(i, text, blank));
        result += QLatin1Char(' ');
    }
    // Removes the blank appended after the last word, and any blank or control character left at
    // either end.
    qsizetype begin = 0;
    qsizetype end = result.size();
    while (begin < end && isBlankOrControl(result.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(result.at(end - 1)))
        --end;
    return result.mid(begin, end - begin);
}

} // namespace desk::common
