#pragma once

#include <stdexcept>

namespace desk::common {

// The record an editor saves is no longer there: its UPDATE found no row (another seat
// deleted it meanwhile). Every store of an editor reports it this way, so that the editor
// session tells the user the same thing for every kind of record.
class RecordGoneError : public std::runtime_error {
public:
    RecordGoneError()
        : std::runtime_error("Il dato non esiste più: potrebbe essere stato eliminato da "
                             "un'altra postazione.")
    {
    }
};

} // namespace desk::common
