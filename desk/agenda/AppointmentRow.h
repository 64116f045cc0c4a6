#pragma once

#include <QDateTime>
#include <QString>

namespace desk::agenda {

// One appointment as the printed and listed appointments show it: the appointment, the
// listing it concerns with the listing's owner, and the request with the request's client.
// Links that are missing (no listing, no request, a listing without owner) read as 0 and
// empty texts.
struct AppointmentRow {
    QString id;
    int listingId = 0;
    int requestId = 0;
    QDateTime start;
    QDateTime end;
    QString description;

    // The listing and its owner (CA).
    QString reference;
    QString address;
    QString meetingPlace; // LUOGO_X_APPUNTAMENTO
    QString listingType;
    QString propertyType;
    QString listingTown;
    QString listingClient;
    QString listingClientPhone1;
    QString listingClientPhone2;
    QString listingClientPhone3;
    QString listingClientEmail;

    // The request's client (CR).
    QString requestClient;
    QString requestClientPhone1;
    QString requestClientPhone2;
    QString requestClientPhone3;
    QString requestClientEmail;
    QDateTime requestChanged; // DATA_ULT_MODIFICA

    bool hasListing() const { return listingId != 0; }
    bool hasRequest() const { return requestId != 0; }
};

} // namespace desk::agenda
