/*
 * Builds items of a search's context menu, each known by its object name, with an optional integer
 * tag kept as the QAction's data so one handler can serve several items.
 */
#include "desk/searches/SearchMenuItems.h"

#include <QMenu>

namespace desk::searches {

QAction *addMenuItem(QMenu *menu, const char *name, const QString &text, int tag)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    // With a negative tag the data stays invalid, and toInt() on it then reads 0.
    if (tag >= 0)
        action->setData(tag);
    return action;
}

QList<QAction *> addExportItems(QMenu *menu)
{
    const char *const names[] = {"MenuEsportaExcel", "MenuEsportaHtml", "MenuEsportaCsv",
                                 "MenuEsportaXml"};
    const QString texts[] = {QStringLiteral("Esporta in MS Excel"),
                             QStringLiteral("Esporta in HTML"), QStringLiteral("Esporta in CSV"),
                             QStringLiteral("Esporta in XML")};
    QList<QAction *> items;
    // The tag is the array index, so each tag stays paired with its name and text.
    for (int tag = 0; tag < 4; ++tag) {
        QAction *action = addMenuItem(menu, names[tag], texts[tag], tag);
        action->setEnabled(tag == 1);
        items.append(action);
    }
    return items;
}

} // namespace desk::searches
