#pragma once

#include <QSet>

#include <functional>

class QAction;
class QMenuBar;
class QObject;

namespace desk::shell {

// Connects the main menu's items to their handlers, each behind the exception boundary. Every
// area of the program wires its own items in a function of its own (called from
// TFormMain::connectMenu); an item that nothing connects is disabled by disableUnconnected(),
// so the menu offers only what the program can do. GUI thread only.
class MenuWiring {
public:
    explicit MenuWiring(QObject *context) : m_context(context) {}

    void connect(QAction *item, std::function<void()> handler);
    bool isConnected(const QAction *item) const { return m_connected.contains(item); }

    // Disables the items of the bar's menus that were not connected; sub-menus, separators and
    // the items of the bar itself are left alone.
    void disableUnconnected(const QMenuBar &bar) const;

private:
    QObject *m_context = nullptr;
    QSet<const QAction *> m_connected;
};

} // namespace desk::shell
