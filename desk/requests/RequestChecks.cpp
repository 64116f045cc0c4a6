/*
 * Runs the request editor's required-field checks in a fixed order and maps each field to the
 * label and control the editor marks. check stops at the first failure: client (for a save only),
 * listing types, property types, towns. target gives that field's object names, which match those
 * set on the conditions page. statesNoCharacteristic and noCharacteristicQuestion are meant for
 * after check has passed.
 */
#include "desk/requests/RequestChecks.h"

namespace desk::requests {

std::optional<RequestCheckFailure> RequestChecks::check(Purpose purpose,
                                                        const RequestCheckInput &input)
{
    using F = RequestCheckField;
    // A quick search needs no client, so only a save fails here.
    if (purpose == Purpose::Save && input.clientId == 0)
        return RequestCheckFailure{F::Client, QStringLiteral("Selezionare un Cliente")};
    if (input.listingTypes == 0)
        return RequestCheckFailure{F::ListingTypes,
                                   QStringLiteral("Selezionare almeno una Tipologia di Annuncio")};
    if (!input.anyTypeNode)
        return RequestCheckFailure{F::PropertyTypes,
                                   QStringLiteral("Selezionare almeno una Tipologia di Immobile")};
    if (input.towns == 0)
        return RequestCheckFailure{F::Towns, QStringLiteral("Selezionare un Comune")};
    return std::nullopt;
}

RequestCheckTarget RequestChecks::target(RequestCheckField field)
{
    switch (field) {
    case RequestCheckField::Client:
        return {"LabelCliente", "EditCliente", false};
    case RequestCheckField::ListingTypes:
        return {"LabelTipologieAnnuncio", "EditTipologieAnnuncio", true};
    case RequestCheckField::PropertyTypes:
        return {"LabelTipologieImmobile", "EditTipologieImmobile", true};
    case RequestCheckField::Towns:
        return {"LabelComuni", "EditComuni", true};
    }
    // Reached only for a value outside the enum; the target then has null names.
    return {};
}

QList<RequestCheckField> RequestChecks::fields()
{
    return {RequestCheckField::Client, RequestCheckField::ListingTypes,
            RequestCheckField::PropertyTypes, RequestCheckField::Towns};
}

bool RequestChecks::statesNoCharacteristic(const RequestCheckInput &input)
{
    return !input.anyBound && !input.garageChosen && input.localityText.isEmpty() &&
           !input.conditionChosen && !input.anyWish;
}

QString RequestChecks::noCharacteristicQuestion(Purpose purpose)
{
    // Lines are broken with \r. Example: QuickSearch ends "Continuare con la ricerca?", and Save
    // ends "registrazione?".
    return QStringLiteral("Non è stata specificata alcuna caratteristica della ricerca.\r"
                          "La richiesta potrebbe risultare troppo generica\r\r"
                          "Continuare con la ") +
           (purpose == Purpose::QuickSearch ? QStringLiteral("ricerca")
                                            : QStringLiteral("registrazione")) +
           QStringLiteral("?");
}

} // namespace desk::requests
