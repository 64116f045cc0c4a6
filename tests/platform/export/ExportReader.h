#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

namespace tests {

// Reads an exported grid back with Python's standard readers (csv, html.parser, xml) and
// openpyxl for workbooks, through read_export.py; see there for the fields of the result.
// `kind` is "excel", "html", "csv" or "xml". Fails the test when the reader fails.
QJsonObject readExport(const QString &kind, const QString &path);

// The "rows" of a reader's result as texts, the header row first.
QList<QStringList> exportedRows(const QJsonObject &result);

} // namespace tests

// Readable QStrings in GoogleTest's failure messages (found by argument lookup).
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
