/*
 * Asks whether to save a modified editor before it closes. Only No lets the form close.
 */
#include "desk/common/SaveBeforeClose.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/Prompter.h"

#include <QMetaObject>
#include <QWidget>

namespace desk::common {

bool askSaveBeforeClose(QWidget *form, std::function<void()> save)
{
    const Reply reply = prompter().askYesNoCancel(
        form->windowTitle(), QStringLiteral("Campi modificati. Salvare i dati immessi?"),
        Reply::Yes, MessageIcon::Warning);
    if (reply == Reply::No)
        return true;
    // The save is queued, so it runs after this close has been refused and may then close the form
    // itself.
    if (reply == Reply::Yes)
        QMetaObject::invokeMethod(form, guarded(std::move(save)), Qt::QueuedConnection);
    return false;
}

} // namespace desk::common
