#pragma once

#include <QString>

namespace platform::exchange {

// What one exchange with the exchange server gives back. code 0 is success, other codes are
// the server's own; -1 means that the exchange itself failed (the text is then empty) or that
// the server's reply carried no code. Callers treat every code other than 0 as a failure of
// the command. `cancelled`: the user broke the exchange off (code -1, empty text); the caller
// says nothing of a failure then, and a run of exchanges ends.
struct ExchangeReply {
    int code = -1;
    QString text;
    bool cancelled = false;

    bool succeeded() const { return code == 0; }
};

} // namespace platform::exchange
