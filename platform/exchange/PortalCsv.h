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

// What a reader takes from one kind of portal file, and the caps a file of that kind keeps
// within. Only the columns named are kept (matched without regard to case); the values of the
// others are passed over while the file is parsed, never stored. `everyColumn` keeps every
// column the header names instead: for a file of one record (a listing), whose reader takes
// nearly all of them.
struct PortalCsvShape {
    QStringList columns;
    qint64 maxBytes = 0;
    int maxRecords = 0;
    bool everyColumn = false;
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
//
// Caps, checked while parsing so that a hostile file costs what its kept values cost and no
// more: the shape's bytes and records, a header of at most kMaxColumns columns, and records of
// at most the header's columns and kExtraFields more (a trailing comma, a stray field). A file
// beyond any of them is refused whole with PortalFileError, before any record is used.
class PortalCsv {
public:
    static constexpr int kMaxColumns = 256;
    static constexpr int kExtraFields = 16;

    // Throws PortalFileError when there is no header or a cap is passed.
    static PortalCsv parse(const QByteArray &bytes, const PortalCsvShape &shape);
    // Throws PortalFileError when the file cannot be read, is larger than the shape's bytes (it
    // is refused before it is read), has no header or passes another cap.
    static PortalCsv read(const QString &path, const PortalCsvShape &shape);

    // The header's names, as the file gives them.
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
