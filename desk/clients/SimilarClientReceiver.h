#pragma once

#include <QString>

namespace desk::clients {

// The form that asked the similar-clients picker for a client (the client-and-request form
// of a listing appointment) receives the chosen client through this interface.
class SimilarClientReceiver {
public:
    virtual ~SimilarClientReceiver() = default;

    // The client chosen: its DESCR, TELEFONO1 and EMAIL for the typed fields, and its ID. The
    // receiver sets its texts first and the ID last (a change of its texts clears its chosen
    // client), and puts its three labels back to the window-text colour.
    virtual void similarClientChosen(const QString &descr, const QString &telefono1,
                                     const QString &email, int clientId) = 0;
};

} // namespace desk::clients
