/*
 * Registers the three record editors with RecordOpeners as callables taking a record id; each
 * opens its editor through openChildForm and loads that record into it.
 */
#include "desk/shell/RecordOpenerWiring.h"

#include "desk/clients/TFormInsVarClienti.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/RecordOpeners.h"
#include "desk/listings/TFormInsVarAnnunci.h"
#include "desk/requests/TFormInsVarRichieste.h"

namespace desk::shell {

void installRecordOpeners()
{
    using common::RecordOpeners;
    // The lambdas capture nothing, so they hold no reference that could outlive a form.
    RecordOpeners::setListingEditor(
        [](int id) { common::openChildForm<listings::TFormInsVarAnnunci>()->editListing(id); });
    RecordOpeners::setClientEditor(
        [](int id) { common::openChildForm<clients::TFormInsVarClienti>()->editClient(id); });
    RecordOpeners::setRequestEditor(
        [](int id) { common::openChildForm<requests::TFormInsVarRichieste>()->editRequest(id); });
}

} // namespace desk::shell
