/*
 * Lets the client editor read or write a ClientRecord text member by its ClientField, and read a
 * phone by its number 1 to 3, through references to the record's own members; the const overload
 * reuses the non-const switch, so the mapping is kept in one place.
 */
#include "desk/clients/ClientRecord.h"

#include <stdexcept>

namespace desk::clients {

QString &ClientRecord::text(ClientField field)
{
    switch (field) {
    case ClientField::Descr:
        return descr;
    case ClientField::Telefono1:
        return telefono1;
    case ClientField::Telefono2:
        return telefono2;
    case ClientField::Telefono3:
        return telefono3;
    case ClientField::Fax:
        return fax;
    case ClientField::Email:
        return email;
    case ClientField::SitoWeb:
        return sitoWeb;
    case ClientField::Indirizzo:
        return indirizzo;
    case ClientField::Cap:
        return cap;
    case ClientField::Citta:
        return citta;
    case ClientField::Prov:
        return prov;
    case ClientField::PartitaIva:
        return partitaIva;
    case ClientField::CodiceFiscale:
        return codiceFiscale;
    case ClientField::Referente:
        return referente;
    case ClientField::Note:
        return note;
    }
    // Every enumerator returns above, so only a value outside the enum, such as an integer cast to
    // ClientField, gets here; telXSms and proprietario are not texts and have no field.
    throw std::logic_error("unknown client field");
}

const QString &ClientRecord::text(ClientField field) const
{
    // The non-const overload only picks a member and changes nothing, so it can serve const
    // callers; the reference is handed back as const.
    return const_cast<ClientRecord *>(this)->text(field);
}

const QString &ClientRecord::phone(int number) const
{
    switch (number) {
    case 1:
        return telefono1;
    case 2:
        return telefono2;
    case 3:
        return telefono3;
    default:
        // Numbers are 1-based, as in telXSms, where 0 means no phone takes SMS, so phone(0) throws
        // too.
        throw std::logic_error("a client has phones 1 to 3");
    }
}

} // namespace desk::clients
