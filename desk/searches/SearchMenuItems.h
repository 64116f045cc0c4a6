#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;

namespace desk::searches {

// An item of a search's context menu with its object name; `tag` (when not negative) is
// kept as the item's data, which the handlers shared by several items read.
QAction *addMenuItem(QMenu *menu, const char *name, const QString &text, int tag = -1);

// The four export items every search ends its menu with ("Esporta in MS Excel", "... HTML",
// "... CSV", "... XML"), tagged 0 to 3. Of the four formats the searches offer HTML alone:
// the others stay disabled.
QList<QAction *> addExportItems(QMenu *menu);

} // namespace desk::searches
