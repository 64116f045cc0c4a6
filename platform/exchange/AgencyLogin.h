#pragma once

#include <QString>

namespace platform::exchange {

// The portal account's reply to "LoginAgenzia": its text split at "|", fields from 1:
//   1 the agency's id on the portal (0, or not a number, when the credentials are unknown)
//   2 "N" once the agency's initial import has been done
//   3 the agency's name
//   4 how many listings the agency may publish (0 when missing or not a number)
struct AgencyLogin {
    qint64 agencyId = 0;
    QString importFlag;
    QString agencyName;
    qint64 maximumListings = 0;

    // A negative id is no agency either: it could name no folder of the server.
    bool knownAgency() const { return agencyId > 0; }
    bool importDone() const { return importFlag == QLatin1String("N"); }

    static AgencyLogin parse(const QString &replyText);
};

// A whole number as the portal writes it in replies; `fallback` when the text is not one.
qint64 portalInteger(const QString &text, qint64 fallback = 0);

} // namespace platform::exchange
