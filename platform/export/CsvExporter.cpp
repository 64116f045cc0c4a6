/*
 * Renders a GridSnapshot as CSV text. Captions and non-numeric cells pass through inertText and
 * every field through field, then line joins them with the separator and CR LF. The whole text is
 * built in memory and returned as UTF-8 behind a byte-order mark.
 */
#include "platform/export/CsvExporter.h"

#include "platform/export/GridSnapshot.h"

namespace platform::gridexport {

namespace {

// Only these types count as numbers. Their shown text gets no leading "'", so "-5" stays a number
// in the spreadsheet instead of becoming the text '-5.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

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
    // For example, a;b becomes "a;b" and say "hi" becomes "say ""hi""", while plain words stay
    // bare.
    const bool quoted = text.contains(Separator) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
                        (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted)
        return text;
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString CsvExporter::inertText(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

QByteArray CsvExporter::render(const GridSnapshot &snapshot, const RowProgress &rowDone)
{
    QStringList captions;
    for (const QString &caption : snapshot.captions())
        captions.append(inertText(caption));
    QString csv = line(captions);
    for (const GridSnapshot::Row &row : snapshot.rows()) {
        QStringList fields;
        fields.reserve(qsizetype(row.size()));
        for (const GridSnapshot::Cell &cell : row)
            fields.append(isNumber(cell.value) ? cell.text : CsvExporter::inertText(cell.text));
        csv += line(fields);
        if (rowDone)
            rowDone();
    }
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}

} // namespace platform::gridexport
