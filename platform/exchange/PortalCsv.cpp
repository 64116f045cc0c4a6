#include "platform/exchange/PortalCsv.h"

#include "platform/text/Cp1252.h"

#include <QFile>

#include <algorithm>

namespace platform::exchange {

namespace {

struct Line {
    QStringView text;
    int number = 0; // from 1
};

// The non-empty lines, numbered as the file's lines (empty ones count).
std::vector<Line> lines(QStringView text)
{
    std::vector<Line> out;
    qsizetype start = 0;
    int number = 1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            continue;
        if (i > start)
            out.push_back({text.mid(start, i - start), number});
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
        ++number;
    }
    return out;
}

std::vector<std::optional<QString>> fields(QStringView line)
{
    std::vector<std::optional<QString>> out;
    qsizetype i = 0;
    while (true) {
        if (i < line.size() && line[i] == u'"') {
            QString value;
            ++i;
            while (i < line.size()) {
                if (line[i] == u'"') {
                    if (i + 1 < line.size() && line[i + 1] == u'"') {
                        value += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += line[i++];
            }
            // Anything between the closing quote and the next comma is not part of a value.
            while (i < line.size() && line[i] != u',')
                ++i;
            out.emplace_back(value);
        } else {
            const qsizetype comma = line.indexOf(u',', i);
            const qsizetype end = comma < 0 ? line.size() : comma;
            if (end > i)
                out.emplace_back(line.mid(i, end - i).toString());
            else
                out.emplace_back(std::nullopt);
            i = end;
        }
        if (i >= line.size())
            return out;
        ++i; // the comma
    }
}

} // namespace

PortalFileError::PortalFileError(const QString &message) : std::runtime_error(message.toStdString())
{
}

PortalCsv PortalCsv::parse(const QByteArray &bytes)
{
    const QString content = text::decodeCp1252(bytes);
    const std::vector<Line> all = lines(content);
    if (all.empty())
        throw PortalFileError(QStringLiteral("Il file ricevuto dal server è vuoto"));
    PortalCsv csv;
    auto columns = std::make_shared<PortalCsvRecord::Columns>();
    const auto header = fields(all.front().text);
    for (std::size_t i = 0; i < header.size(); ++i) {
        const QString name = header[i].value_or(QString()).trimmed();
        csv.m_columns << name;
        // The first of two columns with one name is the one read.
        if (!name.isEmpty() && !columns->contains(name.toUpper()))
            columns->insert(name.toUpper(), int(i));
    }
    for (std::size_t n = 1; n < all.size(); ++n)
        csv.m_records.emplace_back(columns, fields(all[n].text), all[n].number);
    return csv;
}

PortalCsv PortalCsv::read(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PortalFileError(QStringLiteral("Impossibile leggere il file ricevuto dal server: ") +
                              file.errorString());
    if (file.size() > maxBytes)
        throw PortalFileError(
            QStringLiteral("Il file ricevuto dal server supera la dimensione massima ammessa "
                           "(%1 byte)")
                .arg(maxBytes));
    return parse(file.readAll());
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
