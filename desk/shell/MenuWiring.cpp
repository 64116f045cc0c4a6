/*
 * Wraps each menu handler in the exception boundary and records the connected items, so that
 * disableUnconnected, called after every connect, can tell which items to grey out.
 */
#include "desk/shell/MenuWiring.h"

#include "desk/common/ExceptionBoundary.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace desk::shell {

void MenuWiring::connect(QAction *item, std::function<void()> handler)
{
    // With m_context as the receiver, the connection ends when that object is destroyed; the
    // handler is moved into the guarded lambda.
    QObject::connect(item, &QAction::triggered, m_context,
                     common::guarded([handler = std::move(handler)] { handler(); }));
    m_connected.insert(item);
}

void MenuWiring::disableUnconnected(const QMenuBar &bar) const
{
    // Only one level is examined: bar actions without a menu are skipped, and items opening
    // sub-menus are not descended into.
    for (const QAction *top : bar.actions()) {
        if (!top->menu())
            continue;
        for (QAction *item : top->menu()->actions()) {
            if (item->isSeparator() || item->menu() || m_connected.contains(item))
                continue;
            item->setEnabled(false);
        }
    }
}

} // namespace desk::shell
