#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform::exchange {

// One record of a portal CSV file (PortalCsv), its values read by column name, letter case
// aside: the columns its reader asked for (a column that the file lacks reads like a null
// value). Reading a column that was not asked for is a fault of the reader's: it throws
// std::logic_error, rather than reading a value the file may well hold as null.
class PortalCsvRecord {
public:
    // The columns kept, shared by the records of one file.
    struct Columns {
        QHash<QString, int> positions; // upper-cased name → position among a record's values
        bool every = false;            // every column of the header was kept: others are missing
    };

    PortalCsvRecord(std::shared_ptr<const Columns> columns,
                    std::vector<std::optional<QString>> values, int line);

    // The line of the file it came from, from 1 (the header is line 1).
    int line() const { return m_line; }

    bool isNull(const QString &column) const;
    // The text with its "%" sequences decoded; at most `width` characters when width >= 0
    // (the portal may send longer texts than the columns hold). Null gives an empty text.
    QString text(const QString &column, int width = -1) const;
    // No value for null and for a text that is not a whole number.
    std::optional<qint64> integer(const QString &column) const;
    qint64 integerOr(const QString &column, qint64 fallback) const
    {
        return integer(column).value_or(fallback);
    }
    // No value for null and for a text that is not a number.
    std::optional<double> number(const QString &column) const;
    // An invalid QDateTime for null and for a text that is not a date.
    QDateTime dateTime(const QString &column) const;

private:
    const std::optional<QString> *raw(const QString &column) const;

    std::shared_ptr<const Columns> m_columns;
    std::vector<std::optional<QString>> m_values; // by the columns' positions
    int m_line = 0;
};

} // namespace platform::exchange
