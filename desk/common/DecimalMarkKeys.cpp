/*
 * Installs a filter, parented to the edit so it goes with it, that swaps a keypad '.' key event
 * for a comma key event sent to the same widget.
 */
#include "desk/common/DecimalMarkKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace desk::common {

void DecimalMarkKeys::install(QWidget *edit)
{
    edit->installEventFilter(new DecimalMarkKeys(edit));
}

bool DecimalMarkKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Press and release are both swapped, so the edit sees a matching pair; the comma copy
        // keeps the type, modifiers, auto-repeat and count.
        if (key->text() == u"." && key->modifiers().testFlag(Qt::KeypadModifier)) {
            QKeyEvent comma(key->type(), Qt::Key_Comma, key->modifiers(), QStringLiteral(","),
                            key->isAutoRepeat(), ushort(key->count()));
            QCoreApplication::sendEvent(watched, &comma);
            // True drops the original '.' so the edit never receives it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace desk::common
