// The INI reader (Setup.ini): any bytes parse; an INI file written from sections, keys and
// values (each value in quotes, so that it keeps its blanks, quotes, ";" and "="), in the code
// page or in UTF-8, UTF-16LE or UTF-16BE with their byte-order mark, with any mix of line ends
// and comment lines, reads back every value byte for byte, the first of repeated keys winning.
#include "FuzzCheck.h"

#include "platform/text/Cp1252.h"
#include "platform/text/IniFile.h"

#include <QHash>
#include <QStringEncoder>

using platform::text::IniFile;

namespace {

enum class Encoding { CodePage, Utf8, Utf16Le, Utf16Be };

// A name of letters, digits, blanks inside, and a few signs; accented in every encoding.
QString name(fuzz::Input &in)
{
    static const QString kAlphabet = QStringLiteral("ABCabcxyzàÈ019 _.-()");
    QString out;
    for (int n = 1 + in.byte() % 6; n > 0; --n)
        out += kAlphabet[in.byte() % kAlphabet.size()];
    return out.trimmed().isEmpty() ? QStringLiteral("k") : out;
}

QString value(fuzz::Input &in, Encoding encoding)
{
    QString out;
    for (int n = in.byte() % 24; n > 0; --n) {
        char32_t c = in.byte();
        if (encoding != Encoding::CodePage && (c & 0x80))
            c = (c << 8 | in.byte()) % 0x10FFFF;
        if (c == '\r' || c == '\n' || (c >= 0xD800 && c <= 0xDFFF))
            continue;
        if (encoding == Encoding::CodePage)
            out += platform::text::decodeCp1252(QByteArray(1, char(c)));
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const IniFile raw =
        IniFile::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    FUZZ_CHECK(raw.exists());
    const std::optional<QString> found =
        raw.find(QStringLiteral("Setup"), QStringLiteral("Server"));
    FUZZ_CHECK(raw.text(QStringLiteral("SETUP"), QStringLiteral("server"), QStringLiteral("x")) ==
               (found && !found->isEmpty() ? *found : QStringLiteral("x")));
    raw.integer(QStringLiteral("Setup"), QStringLiteral("Port"), 0);

    fuzz::Input in(data, size);
    const auto encoding = Encoding(in.byte() % 4);
    QString text;
    QHash<QString, QHash<QString, QString>> expected; // folded names, first value of each key
    QList<std::pair<QString, QString>> keys;          // section and key as written
    static const char *const kEnds[] = {"\n", "\r\n", "\r"};
    while (in.remaining() > 0 && keys.size() < 64) {
        const uint8_t kind = in.byte();
        const QString end = QLatin1String(kEnds[kind % 3]);
        if ((kind >> 2) % 8 == 0) {
            text += QStringLiteral("; commento ") + name(in) + end;
            continue;
        }
        if ((kind >> 2) % 4 == 1 || keys.isEmpty()) {
            const QString section = name(in);
            text += QStringLiteral(" [ ") + section + QStringLiteral(" ]") + end;
            keys.append({section, QString()});
            continue;
        }
        const QString section = keys.last().first;
        const QString key = name(in);
        const QString v = value(in, encoding);
        text +=
            key + QStringLiteral(" = \"") + v + QLatin1Char('"') + QLatin1String(kEnds[kind % 3]);
        keys.append({section, key});
        auto &s = expected[section.trimmed().toCaseFolded()];
        if (!s.contains(key.trimmed().toCaseFolded()))
            s.insert(key.trimmed().toCaseFolded(), v);
    }

    QByteArray bytes;
    switch (encoding) {
    case Encoding::CodePage:
        bytes = platform::text::encodeCp1252(text);
        break;
    case Encoding::Utf8:
        bytes = "\xEF\xBB\xBF" + text.toUtf8();
        break;
    case Encoding::Utf16Le:
        bytes = "\xFF\xFE" + QStringEncoder(QStringConverter::Utf16LE).encode(text);
        break;
    case Encoding::Utf16Be:
        bytes = "\xFE\xFF" + QStringEncoder(QStringConverter::Utf16BE).encode(text);
        break;
    }
    const IniFile ini = IniFile::parse(bytes);
    for (const auto &[section, key] : keys) {
        if (key.isNull())
            continue;
        const std::optional<QString> read = ini.find(section.toUpper(), key.toLower());
        FUZZ_CHECK(read.has_value());
        FUZZ_CHECK(*read ==
                   expected[section.trimmed().toCaseFolded()][key.trimmed().toCaseFolded()]);
    }
    return 0;
}
