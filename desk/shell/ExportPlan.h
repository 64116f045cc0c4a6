#pragma once

#include "platform/export/ExportFormat.h"

#include <QString>
#include <QStringList>

namespace desk::shell {

// What an export of a grid looks like to the user for one format and caption word ("Annunci",
// "Ricerca SQL"): the caption of its progress window, the document title, the save dialog's
// filters and the file extension. Plain values, so that they are tested without a window.
struct ExportPlan {
    QString caption;         // "Esportazione Annunci"; "Zelk - Elenco Annunci" for HTML
    QString title;           // the document title, "Zelk - Elenco Annunci"
    QStringList nameFilters; // the format's filter first, then "Tutti i file (*)"
    QString extension;       // without the dot: "xlsx", "htm", "csv", "xml"
    QStringList extensions;  // every extension the format's files may end in, `extension` first

    static ExportPlan forFormat(platform::gridexport::ExportFormat format, const QString &word);

    // The name the save dialog proposes after an earlier export to `lastFileName`: the same
    // folder and name without the file's own extension ("/home/mario.rossi/elenco.2024.csv"
    // gives "/home/mario.rossi/elenco.2024"). Dots in folder names and inside the name stay;
    // a name that is only an extension (".csv") stays whole. Empty for an empty name.
    static QString proposedName(const QString &lastFileName);

    // The file to write for the name chosen in the save dialog: with the format's filter
    // selected, a name that does not end in one of the format's extensions ("annunci.html" is
    // an HTML file as it stands) gets the first; with "Tutti i file", only a name without any
    // extension gets it.
    QString targetName(const QString &chosen, bool formatFilterSelected) const;
};

} // namespace desk::shell
