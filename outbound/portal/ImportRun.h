#pragma once

#include "platform/exchange/AgencyLogin.h"

#include <QString>

namespace platform::db {
class Database;
}

namespace outbound::portal {

class PortalRunView;

// The import of the agency's clients, requests and listings from the portal once the agency
// has logged in, part by part as chosen. Clients and requests are committed at the end of
// their part; the listings advance row by row (ListingImport), so an interrupted import
// resumes where it stopped. At the end the portal is told that the import is done
// ("AggiornaFlagAgenzia"), after which it refuses another: that flag is sent only after a run
// without failures and left-out records, or when the user, told how many there were, asks
// for it (No by default).
//
// After the requests the data module's request table is closed, after a complete import its
// listing table, so that the searches compute their matches anew. Every question and message
// goes through the prompter under `title`; the caller keeps the wait window up around run().
class ImportRun {
public:
    struct Parts {
        bool clients = true;
        bool requests = true;
        bool listings = true;
    };

    enum class Outcome {
        Completed, // "Importazione completata con successo!" was said; the form closes
        Stopped,   // ended early, or without the flag; the form stays open
    };

    ImportRun(platform::db::Database &database, const platform::exchange::AgencyLogin &agency,
              Parts parts, PortalRunView &view, QString title);

    Outcome run();

    int failures() const { return m_failures; }
    int skips() const { return m_skips; }

private:
    enum class Part { Done, Stop };

    Part importClients();
    Part importRequests();
    Part importListings();
    // The portal's file for a part: false, after its message, when it could not be had.
    bool fetch(const QString &command, const QString &noReply, const QString &noFile,
               const QString &localFile);
    bool sendFlag();

    platform::db::Database &m_database;
    platform::exchange::AgencyLogin m_agency;
    Parts m_parts;
    PortalRunView &m_view;
    QString m_title;
    int m_failures = 0;
    int m_skips = 0;
};

} // namespace outbound::portal
