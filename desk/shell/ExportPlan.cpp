/*
 * Builds an export plan's captions, filters and extensions for one format, and works out file
 * names on both sides of the save dialog. Both name functions rely on extensionDot, which looks
 * only at the last path element.
 */
#include "desk/shell/ExportPlan.h"

#include <QFileInfo>

namespace desk::shell {

using platform::gridexport::ExportFormat;

namespace {

// The position of the dot that starts the extension of the last path element, or -1.
qsizetype extensionDot(const QString &path)
{
    // Example: in "/a.b/elenco" the name starts at 5 and the last dot is at 2, giving -1; in
    // "/x/.csv" the dot equals nameStart and also gives -1.
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > nameStart ? dot : -1;
}

} // namespace

ExportPlan ExportPlan::forFormat(ExportFormat format, const QString &word)
{
    ExportPlan plan;
    plan.caption = QStringLiteral("Esportazione ") + word;
    plan.title = QStringLiteral("Zelk - Elenco ") + word;
    QString filter;
    switch (format) {
    case ExportFormat::Excel:
        filter = QStringLiteral("Excel (*.xlsx)");
        plan.extension = QStringLiteral("xlsx");
        break;
    case ExportFormat::Html:
        // HTML uses the document title as its progress caption as well.
        plan.caption = plan.title;
        filter = QStringLiteral("HTML (*.htm *.html)");
        plan.extension = QStringLiteral("htm");
        plan.extensions = QStringList{plan.extension, QStringLiteral("html")};
        break;
    case ExportFormat::Csv:
        filter = QStringLiteral("CSV (*.csv)");
        plan.extension = QStringLiteral("csv");
        break;
    case ExportFormat::Xml:
        filter = QStringLiteral("XML (*.xml)");
        plan.extension = QStringLiteral("xml");
        break;
    }
    // Only HTML fills its own list; every other format keeps just its single extension.
    if (plan.extensions.isEmpty())
        plan.extensions = QStringList{plan.extension};
    plan.nameFilters = QStringList{filter, QStringLiteral("Tutti i file (*)")};
    return plan;
}

QString ExportPlan::proposedName(const QString &lastFileName)
{
    const qsizetype dot = extensionDot(lastFileName);
    return dot < 0 ? lastFileName : lastFileName.left(dot);
}

QString ExportPlan::targetName(const QString &chosen, bool formatFilterSelected) const
{
    const qsizetype dot = extensionDot(chosen);
    const bool ownExtension =
        dot >= 0 && extensions.contains(chosen.mid(dot + 1), Qt::CaseInsensitive);
    // Example with Excel: "lista.csv" under the Excel filter becomes "lista.csv.xlsx" but stays as
    // it is under "Tutti i file", while "lista" gets ".xlsx" either way. The comparison ignores
    // case, so "A.HTM" counts as HTML.
    if (formatFilterSelected ? !ownExtension : dot < 0)
        return chosen + QLatin1Char('.') + extension;
    return chosen;
}

} // namespace desk::shell
