#pragma once

#include <QString>

#include <array>

namespace desk::clients {

// The fields of a CLIENTI row that the client editor shows, in the editor's order.
enum class ClientField {
    Descr,
    Telefono1,
    Telefono2,
    Telefono3,
    Fax,
    Email,
    SitoWeb,
    Indirizzo,
    Cap,
    Citta,
    Prov,
    PartitaIva,
    CodiceFiscale,
    Referente,
    Note,
};

inline constexpr std::array<ClientField, 15> kClientFields = {
    ClientField::Descr,         ClientField::Telefono1, ClientField::Telefono2,
    ClientField::Telefono3,     ClientField::Fax,       ClientField::Email,
    ClientField::SitoWeb,       ClientField::Indirizzo, ClientField::Cap,
    ClientField::Citta,         ClientField::Prov,      ClientField::PartitaIva,
    ClientField::CodiceFiscale, ClientField::Referente, ClientField::Note,
};

// One client as typed or as stored. Texts are kept as typed (the upper-case fields are
// upper-cased by their edits, not here); telXSms is CLIENTI.TEL_X_SMS: 0 no phone takes SMS,
// 1 to 3 the phone that does.
struct ClientRecord {
    QString descr;
    QString telefono1;
    QString telefono2;
    QString telefono3;
    int telXSms = 0;
    QString fax;
    QString email;
    QString sitoWeb;
    QString indirizzo;
    QString cap;
    QString citta;
    QString prov;
    QString partitaIva;
    QString codiceFiscale;
    QString referente;
    QString note;
    bool proprietario = false;

    const QString &text(ClientField field) const;
    QString &text(ClientField field);
    // The phone of number 1, 2 or 3.
    const QString &phone(int number) const;

    bool operator==(const ClientRecord &other) const = default;
};

} // namespace desk::clients
