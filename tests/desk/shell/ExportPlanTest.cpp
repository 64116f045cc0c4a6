/*
 * Checks the string planning behind a grid export, with no widgets or files. ExportPlan::forFormat
 * gives each format's dialog caption, window title, name filters and default extension.
 * proposedName turns the last saved path into the next suggestion, and targetName decides whether
 * the chosen name gets the format's extension. Each test walks a table of inputs and expected
 * strings in a loop, so a new format or edge case is one more row.
 */
#include "desk/shell/ExportPlan.h"

#include <gtest/gtest.h>

namespace {

using desk::shell::ExportPlan;
using platform::gridexport::ExportFormat;

TEST(ExportPlan, CaptionsFiltersAndExtensionsByFormat)
{
    // One row per format. Only the HTML caption differs from the others, and it equals the title.
    // The title is expected to be the same for every format, since it is built from the listing
    // name alone.
    const struct {
        ExportFormat format;
        const char *caption;
        const char *filter;
        const char *extension;
    } cases[] = {
        {ExportFormat::Excel, "Esportazione Clienti", "Excel (*.xlsx)", "xlsx"},
        {ExportFormat::Html, "Zelk - Elenco Clienti", "HTML (*.htm *.html)", "htm"},
        {ExportFormat::Csv, "Esportazione Clienti", "CSV (*.csv)", "csv"},
        {ExportFormat::Xml, "Esportazione Clienti", "XML (*.xml)", "xml"},
    };
    for (const auto &c : cases) {
        const ExportPlan plan = ExportPlan::forFormat(c.format, QStringLiteral("Clienti"));
        EXPECT_EQ(plan.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(plan.title, QStringLiteral("Zelk - Elenco Clienti"));
        // The format's own filter is expected first and the catch-all filter second. Whole lists
        // are compared, so order and exact wording both matter.
        EXPECT_EQ(plan.nameFilters,
                  (QStringList{QString::fromUtf8(c.filter), QStringLiteral("Tutti i file (*)")}));
        EXPECT_EQ(plan.extension, QString::fromUtf8(c.extension));
    }
}

// The proposal drops only the file's own extension: a folder such as "mario.rossi" and dots
// inside the name stay (cutting at the first dot proposed a name inside the folder part).
TEST(ExportPlan, ProposedNameDropsOnlyTheFilesOwnExtension)
{
    // Traced through the rows: an empty last path proposes nothing, and a name with no extension
    // stays as it is. Only the text after the file name's final dot is cut, so "elenco.2024.csv"
    // gives "elenco.2024" and a dotted folder is untouched. A name whose only dot leads it,
    // ".csv", is kept whole. A trailing dot is dropped along with its empty extension.
    const struct {
        const char *last;
        const char *proposed;
    } cases[] = {
        {"", ""},
        {"/home/mario.rossi/elenco.xlsx", "/home/mario.rossi/elenco"},
        {"/home/mario.rossi/elenco", "/home/mario.rossi/elenco"},
        {"/home/mario.rossi/elenco.2024.csv", "/home/mario.rossi/elenco.2024"},
        {"/home/mario/.csv", "/home/mario/.csv"},
        {"/home/mario/elenco.", "/home/mario/elenco"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ExportPlan::proposedName(QString::fromUtf8(c.last)),
                  QString::fromUtf8(c.proposed))
            << c.last;
    }
}

TEST(ExportPlan, TargetNameGetsTheFormatsExtension)
{
    const ExportPlan plan = ExportPlan::forFormat(ExportFormat::Excel, QStringLiteral("Annunci"));
    // formatFilter says whether the chosen filter was the format's own. With it, a name lacking
    // ".xlsx" gets it appended, even after an inner dotted part, and ".xlsx" in any letter case is
    // kept. Without it, a bare name still gets ".xlsx", but an extension the user typed, such as
    // ".txt", is left alone.
    const struct {
        const char *chosen;
        bool formatFilter;
        const char *target;
    } cases[] = {
        {"/d/mario.rossi/elenco", true, "/d/mario.rossi/elenco.xlsx"},
        {"/d/mario.rossi/elenco.2024", true, "/d/mario.rossi/elenco.2024.xlsx"},
        {"/d/elenco.xlsx", true, "/d/elenco.xlsx"},
        {"/d/ELENCO.XLSX", true, "/d/ELENCO.XLSX"},
        {"/d/mario.rossi/elenco", false, "/d/mario.rossi/elenco.xlsx"},
        {"/d/elenco.txt", false, "/d/elenco.txt"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(plan.targetName(QString::fromUtf8(c.chosen), c.formatFilter),
                  QString::fromUtf8(c.target))
            << c.chosen;
    }
}

// Regression: "annunci.html" typed with the HTML filter was saved as "annunci.html.htm".
TEST(ExportPlan, TargetNameKeepsEveryExtensionOfTheFormat)
{
    // Every extension listed in the format's filter counts as already present, so both ".htm" and
    // ".html" survive under HTML in any case. A foreign extension or a dot in a folder name still
    // gets ".htm" appended, and ".html" means nothing to the CSV format.
    const struct {
        ExportFormat format;
        const char *chosen;
        const char *target;
    } cases[] = {
        {ExportFormat::Html, "/d/annunci.html", "/d/annunci.html"},
        {ExportFormat::Html, "/d/ANNUNCI.HTML", "/d/ANNUNCI.HTML"},
        {ExportFormat::Html, "/d/annunci.htm", "/d/annunci.htm"},
        {ExportFormat::Html, "/d/annunci", "/d/annunci.htm"},
        {ExportFormat::Html, "/d/annunci.csv", "/d/annunci.csv.htm"},
        {ExportFormat::Html, "/d/mario.html/annunci", "/d/mario.html/annunci.htm"},
        {ExportFormat::Csv, "/d/annunci.html", "/d/annunci.html.csv"},
    };
    for (const auto &c : cases) {
        const ExportPlan plan = ExportPlan::forFormat(c.format, QStringLiteral("Annunci"));
        EXPECT_EQ(plan.targetName(QString::fromUtf8(c.chosen), true), QString::fromUtf8(c.target))
            << c.chosen;
    }
}

} // namespace
