#pragma once

#include "desk/clients/ClientRecord.h"

#include <QString>

namespace desk::clients {

// Which clients resemble typed client data: those whose description contains the typed name,
// whose e-mail contains the typed e-mail (letter case aside, as plain text), or one of whose
// three phones has exactly the typed phone's digits. An empty part matches nothing, so with
// all three empty no client matches.
class SimilarClientFilter {
public:
    SimilarClientFilter() = default;
    SimilarClientFilter(const QString &name, const QString &phone, const QString &email);

    const QString &name() const { return m_name; }   // upper case
    const QString &phone() const { return m_phone; } // digits only
    const QString &email() const { return m_email; } // lower case

    bool matches(const ClientRecord &client) const;

private:
    QString m_name;
    QString m_phone;
    QString m_email;
};

} // namespace desk::clients
