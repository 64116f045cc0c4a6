#include "platform/export/CsvExporter.h"

#include "platform/export/GridSnapshot.h"

namespace platform::gridexport {

namespace {

QString line(const QStringList &fields)
{
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += CsvExporter::Separator;
        out += CsvExporter::field(fields.at(i));
    }
    return out + QStringLiteral("\r\n");
}

} // namespace

QString CsvExporter::field(const QString &text)
{
    const bool quoted = text.contains(Separator) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
                        (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted)
        return text;
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QByteArray CsvExporter::render(const GridSnapshot &snapshot, const RowProgress &rowDone)
{
    QString csv = line(snapshot.captions());
    for (const GridSnapshot::Row &row : snapshot.rows()) {
        QStringList fields;
        fields.reserve(qsizetype(row.size()));
        for (const GridSnapshot::Cell &cell : row)
            fields.append(cell.text);
        csv += line(fields);
        if (rowDone)
            rowDone();
    }
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}

} // namespace platform::gridexport
