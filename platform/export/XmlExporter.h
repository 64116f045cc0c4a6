#pragma once

#include "platform/export/RowProgress.h"

#include <QByteArray>
#include <QString>

namespace platform::gridexport {

class GridSnapshot;

// A grid as an XML document in UTF-8 (declared in its prolog):
//
//   <Elenco titolo="…">
//     <Colonne><Colonna>caption</Colonna>…</Colonne>
//     <Righe><Riga><Cella>text</Cella>…</Riga>…</Righe>
//   </Elenco>
//
// Cells follow the column order of <Colonne>. Texts are escaped as entities; a carriage
// return is written as a character reference so that a reader gets it back. Characters that
// XML 1.0 cannot carry at all (control characters other than tab, line feed and carriage
// return) are left out.
class XmlExporter {
public:
    static QByteArray render(const GridSnapshot &snapshot, const QString &title,
                             const RowProgress &rowDone = {});
};

} // namespace platform::gridexport
