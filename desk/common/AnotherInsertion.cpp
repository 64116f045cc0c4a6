/*
 * Asks the record editor's follow-up question through the shared prompter and returns true only
 * when the user answers Sì.
 */
#include "desk/common/AnotherInsertion.h"

#include "desk/common/Prompter.h"

#include <QString>
#include <QWidget>

namespace desk::common {

bool askAnotherInsertion(QWidget *form, const QString &inserted)
{
    return prompter().askYesNo(form->windowTitle(),
                               inserted + QStringLiteral(" Procedere con un nuovo inserimento?"),
                               Reply::No, MessageIcon::Information);
}

} // namespace desk::common
