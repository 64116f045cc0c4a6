#pragma once

#include <QDateTime>
#include <QString>

namespace outbound::portal {

// One row of the comparison of the publishable local listings with the portal's list
// (IMPORTAZIONE_ANNUNCI), paired by equal reference. A side that is missing reads as 0, an
// invalid date and empty texts.
struct ComparisonRow {
    qint32 localId = 0;      // ID_LOCALE
    qint32 historyId = 0;    // ID_STORICO: the portal id the listing was last sent under
    QDateTime localDate;     // DATA_LOCALE
    QString localReference;  // RIF_LOCALE
    qint32 portalId = 0;     // ID_SU_SERVER
    QDateTime portalDate;    // DATA_SU_SERVER
    QString portalReference; // RIF_SU_SERVER
    QString portalDeleted;   // ELIM_SU_SERVER: "N" while active on the portal
};

enum class PublicationAction {
    None,
    Delete,  // active on the portal, no publishable local listing of that reference
    New,     // publishable here, not on the portal: "N"
    Changed, // on both sides and out of date on the portal: "M"
};

// What the publication does with one comparison row:
//  1. portal id > 0, active on the portal and no local listing: delete it there;
//  2. else, portal id < 1 or local id < 1: new when the portal id is 0 and there is a local
//     listing, else nothing (a listing already deleted on the portal and gone here);
//  3. both present: changed when the listing was last sent under another portal id, when the
//     portal's date is earlier than the local one, when the references differ as texts
//     (letter case counts), or when the portal has the listing as deleted: a listing made
//     publishable again here is sent again rather than left deleted there for good.
PublicationAction publicationAction(const ComparisonRow &row);

} // namespace outbound::portal
