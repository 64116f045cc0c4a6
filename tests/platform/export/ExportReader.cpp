/*
 * Runs the Python reader script on an exported file and parses its standard output as a JSON
 * object. exportedRows then turns that object's "rows" array into lists of texts. Each failure is
 * reported with ADD_FAILURE and yields an empty object: the process not finishing, a crash or
 * non-zero exit, or output that is not a JSON object. The calling test therefore goes on and fails
 * on the empty rows as well.
 */
#include "tests/platform/export/ExportReader.h"
#include "tests/support/SupportPaths.h"
#include "tests/support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace tests {

QJsonObject readExport(const QString &kind, const QString &path)
{
    QProcess python;
    python.start(QString::fromUtf8(kTestPython),
                 {sourcePath(QStringLiteral("tests/platform/export/read_export.py")), kind, path});
    // -1 waits with no timeout, so a reader that never ends holds up the test.
    if (!python.waitForFinished(-1)) {
        ADD_FAILURE() << "python: " << qPrintable(python.errorString());
        return {};
    }
    const QByteArray out = python.readAllStandardOutput();
    // A crash fails even when the exit code reads 0; standard error is printed to show the
    // reader's reason.
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "reading " << qPrintable(path) << " as " << qPrintable(kind)
                      << " failed:\n"
                      << python.readAllStandardError().constData();
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        ADD_FAILURE() << "reader output is no JSON object: " << out.constData();
        return {};
    }
    return document.object();
}

QList<QStringList> exportedRows(const QJsonObject &result)
{
    QList<QStringList> rows;
    for (const QJsonValue &row : result.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        // toString gives an empty text for any non-string JSON value, so a number or null cell
        // compares as "".
        for (const QJsonValue &cell : row.toArray())
            cells.append(cell.toString());
        rows.append(cells);
    }
    return rows;
}

} // namespace tests
