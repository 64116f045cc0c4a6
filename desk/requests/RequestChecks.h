#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace desk::requests {

// What the request editor checks before a save or a quick search.
enum class RequestCheckField { Client, ListingTypes, PropertyTypes, Towns };

// The bold label that turns red and the control that takes the focus (object names), on the
// page "Condizioni di Ricerca" unless onConditionsPage is false.
struct RequestCheckTarget {
    const char *label = nullptr;
    const char *focus = nullptr;
    bool onConditionsPage = true;
};

struct RequestCheckFailure {
    RequestCheckField field = RequestCheckField::Client;
    QString message;
};

// The values the checks read, as the editor's controls hold them.
struct RequestCheckInput {
    int clientId = 0;         // 0: no client selected
    int listingTypes = 0;     // listing types checked
    bool anyTypeNode = false; // a node of the property-type tree is checked
    int towns = 0;            // items of the town list
    // The characteristics: any of the ten bounds not 0, a garage or condition item chosen
    // (the blank item counts), the locality text (untrimmed), any of the seven boxes.
    bool anyBound = false;
    bool garageChosen = false;
    bool conditionChosen = false;
    QString localityText;
    bool anyWish = false;
};

// The checks of "Conferma" and "Mostra Incroci", in their order; the first failure ends them.
class RequestChecks {
public:
    enum class Purpose { Save, QuickSearch };

    static std::optional<RequestCheckFailure> check(Purpose purpose,
                                                    const RequestCheckInput &input);
    static RequestCheckTarget target(RequestCheckField field);
    static QList<RequestCheckField> fields();

    // After the checks: true when nothing characterises the request (no bound, garage,
    // locality, condition nor wish), which is asked about before going on.
    static bool statesNoCharacteristic(const RequestCheckInput &input);
    // The question then asked (warning icon, Yes the default; No goes back to the price).
    static QString noCharacteristicQuestion(Purpose purpose);
};

} // namespace desk::requests
