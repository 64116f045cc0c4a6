#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace outbound::magazines {

// One row of RIVISTE: a magazine in which the agency advertises.
struct MagazineRecord {
    int id = 0;
    QString description;   // DESCRIZIONE, kept in upper case
    QString email;         // EMAIL: the address that receives the listing batches
    QString phone;         // TELEFONO
    QString fax;           // FAX
    QString contact;       // REFERENTE
    int maxListings = 0;   // N_ANNUNCI: the most listings sent at a time (null reads 0)
    int interval = 0;      // PERIODICITA: days between two sendings (null reads 0)
    QDateTime lastSending; // DATA_ULT_INVIO; invalid: never sent
    QString note;          // NOTE: goes into every e-mail

    // DATA_ULT_INVIO is set: neither null nor the zero date (30/12/1899) of older rows.
    bool wasSent() const;
    // DATA_PROX_INVIO: the day of the last sending plus PERIODICITA days; invalid when the
    // magazine was never sent.
    QDate nextSendingDate() const;
};

} // namespace outbound::magazines
