#pragma once

namespace desk::shell {

// Installs the record editors' load operations (EditListing, EditClient, EditRequest) into
// desk::common::RecordOpeners, so that forms of any layer can open a record.
void installRecordOpeners();

} // namespace desk::shell
