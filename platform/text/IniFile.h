#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace platform::text {

// A read-only INI file as Windows programs write and read it (Setup.ini beside the program).
// QSettings is not used on purpose: it would unescape backslashes, split values at commas and
// treat Base64 padding specially, while these values must come back byte for byte.
//
// Rules, chosen to read what the Windows profile functions read:
//  - lines end with LF, CR LF or a lone CR; a file that starts with a byte-order mark is
//    UTF-16 (little- or big-endian) or UTF-8 as the mark says, any other content is
//    Windows-1252 (every byte string decodes);
//  - "[name]" opens a section; blanks around the name and the brackets are ignored;
//  - "key=value": blanks around the key and around the value are ignored; a value wholly
//    enclosed in one pair of double or single quotes loses them; everything else (";",
//    backslashes, commas, "=" after the first) stays as written;
//  - lines starting with ";" or "#", lines without "=", and lines before the first section
//    are ignored;
//  - section and key names are compared without regard to letter case; when a section or a
//    key appears twice, the first occurrence wins.
// Parsing never fails.
class IniFile {
public:
    IniFile() = default;

    // A file that is missing or cannot be read gives an empty IniFile, as for the Windows
    // profile functions; exists() tells a file read from the others, readError() a file that
    // is there but could not be read from a missing one.
    static IniFile load(const QString &path);
    static IniFile parse(const QByteArray &bytes);

    bool exists() const { return m_exists; }
    // The system's error number (errno) of a file that is there but could not be read: EACCES
    // when the user may not read it, EISDIR for a folder; 0 when it was read or is missing.
    int readError() const { return m_readError; }

    // The value as written (possibly empty), or no value when the section or key is missing.
    std::optional<QString> find(const QString &section, const QString &key) const;

    // The value, or `fallback` when the key is missing or its value is empty.
    QString text(const QString &section, const QString &key, const QString &fallback = {}) const;

    // The value read as a decimal integer (an optional sign, digits only), or `fallback` when
    // the key is missing, empty, not such a number or out of the int range.
    int integer(const QString &section, const QString &key, int fallback) const;

private:
    static QString foldName(const QString &name);

    QHash<QString, QHash<QString, QString>> m_sections; // folded names → folded keys → value
    bool m_exists = false;
    int m_readError = 0;
};

} // namespace platform::text
