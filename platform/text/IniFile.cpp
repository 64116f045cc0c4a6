/*
 * Reads an INI file into a two-level hash keyed by case-folded section and key names. load fetches
 * the raw bytes with system calls. parse decodes them by byte-order mark, splits them into lines
 * and keeps the first value of each key. The lookups fold their arguments the same way before
 * searching. A missing file and an unreadable one both end as an IniFile with no sections;
 * exists() and readError() tell them apart.
 */
#include "platform/text/IniFile.h"

#include "platform/text/Cp1252.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform::text {

namespace {

// The encodings the Windows profile functions tell by the byte-order mark: UTF-16 (what a
// Windows editor's "Unicode" save writes, little-endian; big-endian too) and UTF-8. Without a
// mark the file is in the code page.
QString decode(const QByteArray &bytes)
{
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    static const QByteArray utf16LeBom("\xFF\xFE");
    static const QByteArray utf16BeBom("\xFE\xFF");
    if (bytes.startsWith(utf8Bom))
        return QString::fromUtf8(bytes.mid(utf8Bom.size()));
    const bool littleEndian = bytes.startsWith(utf16LeBom);
    if (littleEndian || bytes.startsWith(utf16BeBom)) {
        // A last odd byte is no character: dropped.
        const QByteArray units = bytes.mid(2, (bytes.size() - 2) & ~qsizetype(1));
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE
                                            : QStringConverter::Utf16BE);
        return decoder.decode(units);
    }
    return decodeCp1252(bytes);
}

QStringList splitLines(const QString &text)
{
    QString unified = text;
    // CR LF must become LF before lone CRs are replaced; otherwise each CR LF would turn into two
    // line ends.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Both ends must carry the same quote: "a' stays as written, and a single quote character
        // is too short to strip.
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

QString IniFile::foldName(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

IniFile IniFile::load(const QString &path)
{
    // The system's own open and read: QFile keeps no error number, and "missing" (the
    // defaults apply) must be told from "there, but not for this user".
    const auto unreadable = [](int error) {
        IniFile ini;
        ini.m_readError = error;
        return ini;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? IniFile() : unreadable(errno);
    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is retried, not reported.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // errno is saved before close, because close may overwrite it.
            const int error = errno;
            ::close(fd);
            return unreadable(error);
        }
        if (got == 0)
            break;
        bytes.append(buffer, qsizetype(got));
    }
    ::close(fd);
    IniFile ini = parse(bytes);
    ini.m_exists = true;
    return ini;
}

IniFile IniFile::parse(const QByteArray &bytes)
{
    IniFile ini;
    ini.m_exists = true;
    QHash<QString, QString> *section = nullptr;
    for (const QString &rawLine : splitLines(decode(bytes))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close < 0) {
                section = nullptr; // a broken header: its keys belong to no section
                continue;
            }
            const QString name = foldName(line.mid(1, close - 1));
            // A repeated section adds nothing: its first occurrence wins, key by key.
            section = &ini.m_sections[name];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Besides lines without "=", equals <= 0 also drops lines that start with "=", which have
        // no key. Lines before any header or after a broken one have no section.
        if (!section || equals <= 0)
            continue;
        const QString key = foldName(line.left(equals));
        if (key.isEmpty() || section->contains(key))
            continue;
        // Example: the line  Path = "C:\a b"  stores key path with value C:\a b.
        section->insert(key, unquoted(line.mid(equals + 1).trimmed()));
    }
    return ini;
}

std::optional<QString> IniFile::find(const QString &section, const QString &key) const
{
    const auto s = m_sections.constFind(foldName(section));
    if (s == m_sections.constEnd())
        return std::nullopt;
    const auto k = s->constFind(foldName(key));
    if (k == s->constEnd())
        return std::nullopt;
    return *k;
}

QString IniFile::text(const QString &section, const QString &key, const QString &fallback) const
{
    const std::optional<QString> value = find(section, key);
    return value && !value->isEmpty() ? *value : fallback;
}

int IniFile::integer(const QString &section, const QString &key, int fallback) const
{
    const QString value = text(section, key);
    if (value.isEmpty())
        return fallback;
    // Only an optional leading sign and digits pass: 12, -7 and +3 do, while 1.5 and 0x10 fall
    // back. A lone "+" passes here but then fails toInt.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'));
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return fallback;
    }
    bool ok = false;
    // Numbers beyond the int range, such as 3000000000, leave ok false and fall back.
    const int number = value.toInt(&ok, 10);
    return ok ? number : fallback;
}

} // namespace platform::text
