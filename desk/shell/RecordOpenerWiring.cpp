#include "desk/shell/RecordOpenerWiring.h"

#include "desk/common/OpenChildForm.h"
#include "desk/common/RecordOpeners.h"
#include "desk/records/TFormInsVarAnnunci.h"
#include "desk/records/TFormInsVarClienti.h"

namespace desk::shell {

void installRecordOpeners()
{
    using common::RecordOpeners;
    RecordOpeners::setListingEditor([](int id) {
        common::openChildForm<records::TFormInsVarAnnunci>()->editListing(id);
    });
    RecordOpeners::setClientEditor([](int id) {
        common::openChildForm<records::TFormInsVarClienti>()->editClient(id);
    });
}

} // namespace desk::shell
