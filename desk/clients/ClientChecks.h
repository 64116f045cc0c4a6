#pragma once

#include "desk/clients/ClientRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace desk::clients {

class DuplicateChecker;

// A refused client: the message (error icon, the editor's caption as title), the fields whose
// labels turn red, and the field that takes the focus.
struct ClientCheckFailure {
    QString message;
    QList<ClientField> redFields;
    ClientField focus = ClientField::Descr;
    // On leaving a field the focus normally goes back after a short delay; a malformed
    // e-mail takes it back at once.
    bool refocusAtOnce = false;
};

// The client editor's checks, on saving and on leaving a field, in the editor's order. A text
// of blanks only counts as empty. clientId is the client being edited (0 for a new one).
class ClientChecks {
public:
    explicit ClientChecks(DuplicateChecker &duplicates) : m_duplicates(duplicates) {}

    // Nothing when the client may be saved. The steps, each ending the check:
    //  1. no description, phone or e-mail; 2. a description but no phone and no e-mail;
    //  3. a text Windows-1252 cannot hold, in any field; 4. a similar description;
    //  5. phone 1, 2, 3 not unique; 6. an e-mail without "@", or a similar e-mail.
    std::optional<ClientCheckFailure> checkForSave(const ClientRecord &client, int clientId);

    // The check of a field being left (description, the phones and the e-mail; nothing for
    // the other fields).
    std::optional<ClientCheckFailure> checkOnExit(ClientField field, const ClientRecord &client,
                                                  int clientId);

    static QString missingContactMessage();
    static QString badEmailMessage();
    // The caption of a field's label, without its colon ("Note").
    static QString fieldName(ClientField field);

private:
    std::optional<ClientCheckFailure> checkEncoding(ClientField field, const ClientRecord &client);
    std::optional<ClientCheckFailure> checkDescription(const ClientRecord &client, int clientId);
    std::optional<ClientCheckFailure> checkPhone(ClientField field, const ClientRecord &client,
                                                 int clientId);
    std::optional<ClientCheckFailure> checkEmail(const ClientRecord &client, int clientId);

    DuplicateChecker &m_duplicates;
};

} // namespace desk::clients
