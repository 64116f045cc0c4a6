#pragma once

#include <functional>

class QWidget;

namespace desk::common {

// The question a record editor with unsaved changes asks when it is closed: "Campi
// modificati. Salvare i dati immessi?" (Sì by default). No: the form may close, the changes
// are dropped. Sì: the form stays and `save` runs right after this close has been refused,
// as "Conferma" does (it may close the form itself). Annulla: the form stays as it is.
// Returns whether the form may close now.
bool askSaveBeforeClose(QWidget *form, std::function<void()> save);

} // namespace desk::common
