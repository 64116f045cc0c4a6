/*
 * Runs the editor's field checks in a fixed order and maps each field to the object names the
 * editor marks and focuses. The checks only read the input and a lookup passed in by the caller,
 * so the database is reached only through that lookup.
 */
#include "desk/listings/ListingChecks.h"

namespace desk::listings {

std::optional<ListingCheckFailure>
ListingChecks::check(Purpose purpose, const ListingCheckInput &input,
                     const std::function<bool(const QString &, int)> &referenceTaken)
{
    using F = ListingCheckField;
    const bool save = purpose == Purpose::Save;
    // The client is checked for a save only; a match computation skips it and starts at the
    // listing type.
    if (save && input.clientId == 0)
        return ListingCheckFailure{F::Client, QStringLiteral("Selezionare un Cliente")};
    if (input.listingTypeId == 0)
        return ListingCheckFailure{F::ListingType,
                                   QStringLiteral("Selezionare una Tipologia di Annuncio")};
    if (input.groupId == 0)
        return ListingCheckFailure{F::Group,
                                   QStringLiteral("Selezionare una Tipologia di Immobile")};
    if (input.propertyTypeId == 0)
        return ListingCheckFailure{F::PropertyType,
                                   QStringLiteral("Selezionare una Tipologia di Immobile")};
    if (input.townId == 0)
        return ListingCheckFailure{F::Town, QStringLiteral("Selezionare un Comune")};
    // A match computation ends here, so for it the reference is never read and the lookup is never
    // called.
    if (!save)
        return std::nullopt;
    // A reference of blanks only is as good as none: it would name no listing.
    if (input.reference.trimmed().isEmpty())
        return ListingCheckFailure{F::Reference, QStringLiteral("Immettere un Riferimento")};
    // The listing's own id goes along so that the lookup does not count the listing being edited;
    // it is 0 for a listing not stored yet.
    if (referenceTaken(input.reference, input.listingId))
        return ListingChecks::referenceTaken();
    return std::nullopt;
}

ListingCheckFailure ListingChecks::referenceTaken()
{
    return {ListingCheckField::Reference,
            QStringLiteral("Il Riferimento immesso è già stato utilizzato per un altro Annuncio")};
}

ListingCheckTarget ListingChecks::target(ListingCheckField field)
{
    switch (field) {
    case ListingCheckField::Client:
        return {"LabelCliente", "EditCliente"};
    case ListingCheckField::ListingType:
        // The listing type has no separate label, so the same control is both marked and focused.
        return {"EditTipologiaAnnuncio", "EditTipologiaAnnuncio"};
    case ListingCheckField::Group:
        return {"LabelTipologiaImmobile", "EditMacroTipologie"};
    case ListingCheckField::PropertyType:
        return {"LabelTipologiaImmobile", "EditTipologiaImmobile"};
    case ListingCheckField::Town:
        return {"LabelComune", "EditComune", true};
    case ListingCheckField::Reference:
        return {"LabelRiferimento", "EditRIFERIMENTO"};
    }
    // Reached only for a value outside the enumerators; both names then stay null.
    return {};
}

const QList<ListingCheckField> &ListingChecks::fields()
{
    using F = ListingCheckField;
    static const QList<ListingCheckField> all = {F::Client,       F::ListingType, F::Group,
                                                 F::PropertyType, F::Town,        F::Reference};
    return all;
}

} // namespace desk::listings
