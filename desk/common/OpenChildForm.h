#pragma once

#include "desk/common/ChildForm.h"
#include "desk/common/MainWindowServices.h"

#include <QPointer>

#include <type_traits>

namespace desk::common {

// Work forms derive from ChildForm (its storage, close question and Escape key); any widget
// can be opened this way, though.

// The instance of a child form class: the one open form of that class, or null when none is
// open. It empties itself when the form is freed.
template <typename Form> QPointer<Form> &childFormInstance()
{
    static_assert(std::is_base_of_v<QWidget, Form>, "child forms are widgets");
    static QPointer<Form> instance;
    return instance;
}

// The open form of the class, or nullptr.
template <typename Form> Form *findChildForm()
{
    return childFormInstance<Form>().data();
}

// Closes the open form of the class, if any; false when it stayed open (its user kept unsaved
// changes).
template <typename Form> bool closeChildForm()
{
    Form *form = findChildForm<Form>();
    return !form || form->close();
}

// OpenChildForm: the open form of the class, restored and brought forward; when there is none,
// a new one (default-constructed) in the main window's client area. The caller then calls the
// form's own operations (EditListing, PrintListingSheets ...).
template <typename Form> Form *openChildForm()
{
    MainWindowServices &services = mainWindowServices();
    QPointer<Form> &instance = childFormInstance<Form>();
    if (instance && services.raiseChildForm(instance))
        return instance;
    instance = new Form();
    services.adoptChildForm(instance);
    return instance;
}

} // namespace desk::common
