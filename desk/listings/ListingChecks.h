#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace desk::listings {

// The control a failed check points at: its label turns red and it takes the focus.
enum class ListingCheckField { Client, ListingType, Group, PropertyType, Town, Reference };

// Where the editor shows a failure of that field: the object names of the label that turns red
// and of the control that takes the focus, and whether they are on the page "Dati
// Principali" (the others are above the pages).
struct ListingCheckTarget {
    const char *label = nullptr;
    const char *focus = nullptr;
    bool onMainPage = false;
};

struct ListingCheckFailure {
    ListingCheckField field = ListingCheckField::Client;
    QString message;
};

// What the checks read of the editor.
struct ListingCheckInput {
    int clientId = 0;       // 0: no client selected
    int listingTypeId = 0;  // 0: no listing type chosen
    int groupId = 0;        // 0: no group selected
    int propertyTypeId = 0; // 0: no type selected
    int townId = 0;
    QString reference; // as the edit holds it
    int listingId = 0; // ListingId: 0 for a listing not stored yet
};

// The checks of "Conferma" (a save) and "Mostra Incroci" (a match computation), in their fixed
// order; the first that fails is returned. The client and the reference are checked for a
// save only. `referenceTaken(reference, listingId)` asks the database whether another listing
// has the reference, ignoring case; it runs last, only when everything else passed.
class ListingChecks {
public:
    enum class Purpose { Save, ShowMatches };

    static std::optional<ListingCheckFailure>
    check(Purpose purpose, const ListingCheckInput &input,
          const std::function<bool(const QString &, int)> &referenceTaken);

    // The refusal of a reference another listing has, ignoring case: from the check, or from
    // the database's unique index when another seat stored it first.
    static ListingCheckFailure referenceTaken();

    static ListingCheckTarget target(ListingCheckField field);
    // Every field a check can fail on.
    static const QList<ListingCheckField> &fields();
};

} // namespace desk::listings
