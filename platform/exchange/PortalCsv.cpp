#include "platform/exchange/PortalCsv.h"

#include "platform/text/Cp1252.h"

#include <QFile>

#include <algorithm>

namespace platform::exchange {

namespace {

[[noreturn]] void refuse(const QString &what)
{
    throw PortalFileError(QStringLiteral("Il file ricevuto dal server non è valido: ") + what);
}

// Calls `take(position, value)` for each field of `line`, in order: a null value for an empty
// unquoted field. A quoted field's value is built only when `wanted(position)`: the others are
// passed over without a copy. Refuses a line of more than `maxFields` fields.
template <typename Wanted, typename Take>
void splitFields(QByteArrayView line, int maxFields, int lineNumber, Wanted wanted, Take take)
{
    qsizetype i = 0;
    for (int position = 0;; ++position) {
        if (position >= maxFields) {
            refuse(QStringLiteral("la riga %1 ha più di %2 campi").arg(lineNumber).arg(maxFields));
        }
        const bool keep = wanted(position);
        if (i < line.size() && line[i] == '"') {
            QByteArray value;
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        if (keep)
                            value += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (keep)
                    value += line[i];
                ++i;
            }
            // Anything between the closing quote and the next comma is not part of a value.
            while (i < line.size() && line[i] != ',')
                ++i;
            if (keep)
                take(position, std::optional<QString>(text::decodeCp1252(value)));
        } else {
            const qsizetype comma = line.indexOf(',', i);
            const qsizetype end = comma < 0 ? line.size() : comma;
            if (keep) {
                take(position,
                     end > i ? std::optional<QString>(text::decodeCp1252(line.data() + i, end - i))
                             : std::nullopt);
            }
            i = end;
        }
        if (i >= line.size())
            return;
        ++i; // the comma
    }
}

// Calls `each(line, number)` for each non-empty line, numbered as the file's lines (empty ones
// count); lines end with CR, LF or CR LF.
template <typename Each> void forEachLine(QByteArrayView bytes, Each each)
{
    qsizetype start = 0;
    int number = 1;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (i > start)
            each(bytes.sliced(start, i - start), number);
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
        ++number;
    }
}

} // namespace

PortalFileError::PortalFileError(const QString &message) : std::runtime_error(message.toStdString())
{
}

// Design note: the file is walked as bytes (Windows-1252 is one byte a character, and the
// separators are ASCII), and only the values of kept columns are decoded and stored. A field
// costs nothing unless its column was asked for, and the caps bound what the rest may cost: a
// line of 64 MiB of commas is refused at the first field past its header's count and the
// margin, and a file of millions of short lines at the first record past the shape's cap.
PortalCsv PortalCsv::parse(const QByteArray &bytes, const PortalCsvShape &shape)
{
    if (bytes.size() > shape.maxBytes) {
        throw PortalFileError(
            QStringLiteral("Il file ricevuto dal server supera la dimensione massima ammessa "
                           "(%1 byte)")
                .arg(shape.maxBytes));
    }
    PortalCsv csv;
    auto columns = std::make_shared<PortalCsvRecord::Columns>();
    columns->every = shape.everyColumn;
    std::vector<int> keptAt; // header position → position among a record's values, -1: not kept
    int keptCount = 0;
    bool header = true;
    forEachLine(bytes, [&](QByteArrayView line, int number) {
        if (header) {
            header = false;
            splitFields(
                line, kMaxColumns + 1, number, [](int) { return true; },
                [&](int position, const std::optional<QString> &value) {
                    if (position >= kMaxColumns) {
                        refuse(
                            QStringLiteral("l'intestazione ha più di %1 colonne").arg(kMaxColumns));
                    }
                    csv.m_columns << value.value_or(QString()).trimmed();
                });
            if (shape.everyColumn) {
                for (const QString &name : std::as_const(csv.m_columns)) {
                    keptAt.push_back(-1);
                    // The first of two columns with one name is the one read.
                    if (!name.isEmpty() && !columns->positions.contains(name.toUpper())) {
                        columns->positions.insert(name.toUpper(), keptCount);
                        keptAt.back() = keptCount++;
                    }
                }
            } else {
                keptAt.assign(std::size_t(csv.m_columns.size()), -1);
                for (const QString &wanted : shape.columns) {
                    const QString name = wanted.toUpper();
                    if (columns->positions.contains(name))
                        continue;
                    columns->positions.insert(name, keptCount);
                    for (qsizetype i = 0; i < csv.m_columns.size(); ++i) {
                        if (csv.m_columns[i].toUpper() == name) {
                            keptAt[std::size_t(i)] = keptCount;
                            break;
                        }
                    }
                    ++keptCount;
                }
            }
            return;
        }
        if (csv.size() >= shape.maxRecords) {
            throw PortalFileError(
                QStringLiteral("Il file ricevuto dal server supera il numero massimo di righe "
                               "ammesso (%1)")
                    .arg(shape.maxRecords));
        }
        std::vector<std::optional<QString>> values(static_cast<std::size_t>(keptCount));
        splitFields(
            line, int(csv.m_columns.size()) + kExtraFields, number,
            [&](int position) {
                return std::size_t(position) < keptAt.size() && keptAt[std::size_t(position)] >= 0;
            },
            [&](int position, std::optional<QString> value) {
                values[std::size_t(keptAt[std::size_t(position)])] = std::move(value);
            });
        csv.m_records.emplace_back(columns, std::move(values), number);
    });
    if (header)
        throw PortalFileError(QStringLiteral("Il file ricevuto dal server è vuoto"));
    return csv;
}

PortalCsv PortalCsv::read(const QString &path, const PortalCsvShape &shape)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PortalFileError(QStringLiteral("Impossibile leggere il file ricevuto dal server: ") +
                              file.errorString());
    if (file.size() > shape.maxBytes)
        throw PortalFileError(
            QStringLiteral("Il file ricevuto dal server supera la dimensione massima ammessa "
                           "(%1 byte)")
                .arg(shape.maxBytes));
    return parse(file.read(shape.maxBytes + 1), shape);
}

bool PortalCsv::hasColumn(const QString &name) const
{
    for (const QString &column : m_columns) {
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void PortalCsv::require(const QStringList &integers, const QStringList &texts) const
{
    for (const PortalCsvRecord &r : m_records) {
        for (const QString &column : integers) {
            if (!r.integer(column))
                throw PortalFileError(QStringLiteral("Il file ricevuto dal server non è valido: "
                                                     "alla riga %1 manca il numero %2")
                                          .arg(r.line())
                                          .arg(column));
        }
        for (const QString &column : texts) {
            if (r.isNull(column))
                throw PortalFileError(QStringLiteral("Il file ricevuto dal server non è valido: "
                                                     "alla riga %1 manca il valore %2")
                                          .arg(r.line())
                                          .arg(column));
        }
    }
}

void PortalCsv::sortByInteger(const QString &column)
{
    std::stable_sort(m_records.begin(), m_records.end(),
                     [&column](const PortalCsvRecord &a, const PortalCsvRecord &b) {
                         return a.integerOr(column, 0) < b.integerOr(column, 0);
                     });
}

} // namespace platform::exchange
