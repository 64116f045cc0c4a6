#pragma once

class QString;
class QWidget;

namespace desk::common {

// The question a record editor asks after it has inserted a new record: `inserted` (the
// sentence that says so, "Il cliente è stato inserito correttamente.") followed by " Procedere
// con un nuovo inserimento?", titled with the form's caption, information icon, Sì and No, No
// the default. True for Sì: the editor clears itself for the next record; on No it closes.
bool askAnotherInsertion(QWidget *form, const QString &inserted);

} // namespace desk::common
