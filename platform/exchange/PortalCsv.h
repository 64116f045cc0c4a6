#pragma once

#include "platform/exchange/PortalCsvRecord.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace platform::exchange {

// A portal file that cannot be read as one. what() is the Italian message (UTF-8).
class PortalFileError : public std::runtime_error {
public:
    explicit PortalFileError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The portal's CSV files (the listing list, the clients, the requests, one listing), read
// the way the portal writes them:
//  - 8-bit text in Windows-1252; the first line is a header naming the columns, matched to
//    the reader's names without regard to case, in any order; columns nobody asks for are
//    skipped and a column that is missing reads as null;
//  - one record per line, lines ended by CR, LF or both; empty lines are skipped;
//  - fields separated by ","; a field may be enclosed in double quotes, inside which a
//    doubled quote stands for one; an unquoted field runs to the next ","; an empty unquoted
//    field is null, while "" is an empty text;
//  - in texts, "%%", "%0", "%c" and "%n" stand for "%", NUL, CR and LF;
//  - numbers with "." as decimal separator, dates as «25/03/2009» or «25/03/2009 17:45:00»,
//    whatever the machine's locale.
class PortalCsv {
public:
    // Throws PortalFileError when there is no header.
    static PortalCsv parse(const QByteArray &bytes);
    // Throws PortalFileError when the file cannot be read, is larger than maxBytes (a portal
    // file is text of modest size: a larger one is refused before it is read) or has no header.
    static PortalCsv read(const QString &path, qint64 maxBytes);

    const QStringList &columns() const { return m_columns; }
    bool hasColumn(const QString &name) const;
    int size() const { return int(m_records.size()); }
    const PortalCsvRecord &record(int index) const { return m_records[std::size_t(index)]; }
    const std::vector<PortalCsvRecord> &records() const { return m_records; }

    // Checks that every record holds a value in each of `columns` that reads as their kind
    // (integers for `integers`, any text for `texts`); throws PortalFileError naming the first
    // line that does not, so that a damaged file is refused before anything is written.
    void require(const QStringList &integers, const QStringList &texts = {}) const;

    // Sorts the records by an integer column, keeping the file's order among equal values;
    // null counts as 0.
    void sortByInteger(const QString &column);

private:
    QStringList m_columns;
    std::vector<PortalCsvRecord> m_records;
};

} // namespace platform::exchange
