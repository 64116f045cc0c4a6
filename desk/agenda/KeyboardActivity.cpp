/*
 * Records, by the injected clock, when the last key press reached a widget outside a reminder
 * dialog. It does this through an application-wide event filter, installed at construction and
 * removed at destruction.
 */
#include "desk/agenda/KeyboardActivity.h"

#include "desk/agenda/TFormScadenzaAppuntamento.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace desk::agenda {

KeyboardActivity::KeyboardActivity(Clock clock, QObject *parent)
    : QObject(parent), m_clock(std::move(clock))
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

KeyboardActivity::~KeyboardActivity()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool KeyboardActivity::typedWithin(int seconds) const
{
    // False until a key has been recorded; the bound is strict, so a key exactly `seconds` ago no
    // longer counts.
    return m_lastKey.isValid() && m_clock() < m_lastKey.addSecs(seconds);
}

bool KeyboardActivity::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *widget = qobject_cast<const QWidget *>(watched);
        // window() gives the receiving widget's top-level window, so keys in any child of a
        // reminder dialog are ignored too.
        if (widget && !qobject_cast<const TFormScadenzaAppuntamento *>(widget->window()))
            m_lastKey = m_clock();
    }
    return false;
}

} // namespace desk::agenda
