/*
 * Maps the stored AUTO_FORM option to the search to open when the main window is first shown.
 */
#include "desk/shell/AutoForm.h"

namespace desk::shell {

AutoForm autoFormFromOption(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return AutoForm::None;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // A value that is not a number opens nothing, as a null value does.
    if (!ok)
        return AutoForm::None;
    switch (number) {
    case 1:
        return AutoForm::Listings;
    case 2:
        return AutoForm::Requests;
    case 3:
        return AutoForm::Clients;
    default:
        return AutoForm::None;
    }
}

} // namespace desk::shell
