#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace desk::clients {

// The windows the client search opens that live in lower layers (the listing and request
// searches, their editors, the agenda, the SMS form). desk/shell installs each once at start;
// a command whose link is not installed stays disabled (or, for the closer, closes nothing).
// GUI thread only.
class ClientSearchLinks {
public:
    // "Vai agli Annunci" / "Vai alle Richieste": the search in its full list, filtered by
    // the client (the count check is the client search's).
    using ClientWindow = std::function<void(int clientId)>;
    // The SMS form through the gateway: the numbers, the gateway's user and password.
    using SmsForm = std::function<void(const QStringList &numbers, const QString &user,
                                       const QString &password)>;
    // Before a client is deleted: closes the request search, the request editor, the listing
    // search and the listing editor, those that are open, in this order; false as soon as
    // one stays open (an editor whose user kept unsaved changes).
    using FormsCloser = std::function<bool()>;

    static void setListingsOfClient(ClientWindow link);
    static const ClientWindow &listingsOfClient();
    static void setRequestsOfClient(ClientWindow link);
    static const ClientWindow &requestsOfClient();
    static void setAppointmentsOfClient(ClientWindow link);
    static const ClientWindow &appointmentsOfClient();
    static void setSmsForm(SmsForm link);
    static const SmsForm &smsForm();
    static void setFormsCloser(FormsCloser link);
    static const FormsCloser &formsCloser();
};

} // namespace desk::clients
