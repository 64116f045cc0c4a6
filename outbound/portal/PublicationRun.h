#pragma once

#include "outbound/portal/ListingDescription.h"
#include "outbound/portal/PublicationStore.h"

#include "platform/exchange/AgencyLogin.h"
#include "platform/exchange/ExchangeReply.h"

#include <QString>

namespace platform::db {
class Database;
}

namespace outbound::portal {

class PortalRunView;

// The publication of the agency's listings on the portal once the agency has logged in:
// the portal's list is fetched and stored, each comparison row is acted on by its rule
// (publicationAction), and each listing sent is marked as published. Every question and
// message goes through the prompter under `title`; the caller keeps the network wait window
// up around run() and the user away from the form.
//
// Before it deletes anything on the portal it shows how many listings it would delete, send
// anew and send changed, and asks (No by default).
class PublicationRun {
public:
    enum class Outcome {
        Completed, // "Pubblicazione Annunci effettuata!" was said; the form closes
        Stopped,   // ended by an error or a No; what was done stays done
    };

    PublicationRun(platform::db::Database &database, const platform::exchange::AgencyLogin &agency,
                   PortalRunView &view, QString title);

    Outcome run();

private:
    enum class Step { Next, Stop };

    bool fetchPortalList();
    Step act(const ComparisonRow &row, PublicationAction action);
    Step sendListing(const ComparisonRow &row, ListingOperation operation);
    Step sendPhoto(const QString &storedPath);
    Step sendVideo(const desk::media::VideoRow &video);
    // Sends the XML; Next after a sent description, Stop after a No, or the skip of the
    // rest of this listing after a Yes (`sent` false).
    Step sendDescription(const PublishedListing &listing, ListingOperation operation,
                         const ComparisonRow &row, bool *sent);
    QString nextXmlName();

    bool askToGoOn(const QString &text);
    // After a failed exchange: false without asking when the user broke it off ("Annulla").

    PublicationStore m_store;
    platform::exchange::AgencyLogin m_agency;
    PortalRunView &m_view;
    QString m_title;
    quint32 m_lastTick = 0;
    QString m_lastXmlName; // of the description just sent
};

} // namespace outbound::portal
