// The portal's CSV files. Any bytes either are refused with PortalFileError or give records
// whose every reader answers, read for some columns or for every column, and never more
// records than the cap; a table written the way the portal writes it (quoted fields, doubled
// quotes, "%" sequences for "%", NUL, CR and LF, empty unquoted field for null) reads back
// equal, value for value and null for null, and one record past the cap is refused.
#include "FuzzCheck.h"

#include "platform/exchange/PortalCsv.h"
#include "platform/text/Cp1252.h"

#include <optional>
#include <vector>

using namespace platform::exchange;

namespace {

const QStringList kColumns = {QStringLiteral("ID"), QStringLiteral("Testo"),
                              QStringLiteral("Data")};
constexpr int kMaxRecords = 1000;

PortalCsvShape asked(qint64 maxBytes, int maxRecords = kMaxRecords)
{
    return {.columns = kColumns, .maxBytes = maxBytes, .maxRecords = maxRecords};
}

// Every column the file names and those asked for; `every`: the file read for every column.
void readEverything(const PortalCsv &csv, bool every)
{
    FUZZ_CHECK(csv.size() <= kMaxRecords);
    for (const PortalCsvRecord &record : csv.records()) {
        FUZZ_CHECK(record.line() >= 2);
        for (const QString &column : (every ? csv.columns() : QStringList()) + kColumns) {
            const bool null = record.isNull(column);
            FUZZ_CHECK(!null || record.text(column).isEmpty());
            FUZZ_CHECK(!null || !record.integer(column));
            FUZZ_CHECK(record.text(column, 3).size() <= 3);
            record.number(column);
            record.dateTime(column);
        }
    }
}

QByteArray portalField(const std::optional<QString> &value)
{
    if (!value)
        return QByteArray();
    QString escaped;
    for (const QChar c : *value) {
        if (c == QLatin1Char('%'))
            escaped += QLatin1String("%%");
        else if (c == QChar(u'\0'))
            escaped += QLatin1String("%0");
        else if (c == QLatin1Char('\r'))
            escaped += QLatin1String("%c");
        else if (c == QLatin1Char('\n'))
            escaped += QLatin1String("%n");
        else if (c == QLatin1Char('"'))
            escaped += QLatin1String("\"\"");
        else
            escaped += c;
    }
    return '"' + platform::text::encodeCp1252(escaped) + '"';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const PortalCsv every = PortalCsv::parse(bytes, {.columns = {},
                                                         .maxBytes = bytes.size(),
                                                         .maxRecords = kMaxRecords,
                                                         .everyColumn = true});
        readEverything(every, true);
    } catch (const PortalFileError &error) {
        FUZZ_CHECK(!error.message().isEmpty());
    }
    try {
        PortalCsv csv = PortalCsv::parse(bytes, asked(bytes.size()));
        readEverything(csv, false);
        csv.sortByInteger(kColumns[0]);
        // Sorted: the ids never go down (null counting as 0).
        for (int i = 1; i < csv.size(); ++i)
            FUZZ_CHECK(csv.record(i - 1).integerOr(kColumns[0], 0) <=
                       csv.record(i).integerOr(kColumns[0], 0));
        try {
            csv.require({kColumns[0]}, {kColumns[1]});
        } catch (const PortalFileError &) {
        }
    } catch (const PortalFileError &error) {
        FUZZ_CHECK(!error.message().isEmpty());
    }

    // The same bytes as a table: each byte below 8 ends a field (1 a null one, 2 a null one
    // and the record), others are Windows-1252 text.
    std::vector<std::vector<std::optional<QString>>> table(1);
    QByteArray field;
    for (const char c : bytes) {
        if (uchar(c) >= 8) {
            field += c;
            continue;
        }
        table.back().emplace_back(uchar(c) == 0 ? std::optional(platform::text::decodeCp1252(field))
                                                : std::nullopt);
        field.clear();
        if (table.back().size() == 3 || uchar(c) == 2)
            table.emplace_back();
    }
    QByteArray file = "\"ID\",Testo,\"Data\"\r\n";
    for (auto &row : table) {
        row.resize(3);
        file += portalField(row[0]) + ',' + portalField(row[1]) + ',' + portalField(row[2]) + "\n";
    }
    const PortalCsv csv = PortalCsv::parse(file, asked(file.size(), int(table.size())));
    FUZZ_CHECK(csv.columns() == kColumns);
    FUZZ_CHECK(csv.size() == int(table.size()));
    for (int r = 0; r < csv.size(); ++r) {
        FUZZ_CHECK(csv.record(r).line() == r + 2);
        for (int c = 0; c < 3; ++c) {
            const std::optional<QString> &expected = table[std::size_t(r)][std::size_t(c)];
            FUZZ_CHECK(csv.record(r).isNull(kColumns[c].toLower()) == !expected.has_value());
            if (expected)
                FUZZ_CHECK(csv.record(r).text(kColumns[c]) == *expected);
        }
    }
    try {
        PortalCsv::parse(file, asked(file.size(), int(table.size()) - 1));
        FUZZ_CHECK(false);
    } catch (const PortalFileError &) {
    }
    return 0;
}
