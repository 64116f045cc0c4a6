/*
 * Tests the checks a request must pass before a save or a quick search. A table of cases each
 * changes one complete input and expects either no failure or the first failing field with its
 * message. The rows run in the order the checks report, so a case that clears several fields shows
 * which check wins. Further tests cover the label and focus targets kept for the fields, the test
 * of whether any characteristic was given, and the question asked when none was.
 */
#include "desk/requests/RequestChecks.h"

#include <gtest/gtest.h>

namespace {

using desk::requests::RequestCheckField;
using desk::requests::RequestCheckInput;
using desk::requests::RequestChecks;
using Purpose = RequestChecks::Purpose;

// Baseline input that the "complete" case expects to pass for a save. Each case changes its own
// copy, so a failure comes from that one change alone.
RequestCheckInput complete()
{
    RequestCheckInput in;
    in.clientId = 7;
    in.listingTypes = 1;
    in.anyTypeNode = true;
    in.towns = 2;
    return in;
}

// One row of the table: the change applied to the baseline and the expected field and message. A
// nullopt field means the check must pass, and the message is then not compared.
struct CheckCase {
    const char *name;
    Purpose purpose;
    // The table's lambdas capture nothing, which lets them convert to this plain function pointer.
    void (*change)(RequestCheckInput &);
    std::optional<RequestCheckField> field;
    const char *message;
};

// The checks in their order: the first failure is the one reported.
const CheckCase kCases[] = {
    {"complete", Purpose::Save, [](RequestCheckInput &) {}, std::nullopt, ""},
    {"no client", Purpose::Save, [](RequestCheckInput &in) { in.clientId = 0; },
     RequestCheckField::Client, "Selezionare un Cliente"},
    {"no client, quick search", Purpose::QuickSearch,
     [](RequestCheckInput &in) { in.clientId = 0; }, std::nullopt, ""},
    {"nothing at all", Purpose::Save, [](RequestCheckInput &in) { in = {}; },
     RequestCheckField::Client, "Selezionare un Cliente"},
    {"nothing at all, quick search", Purpose::QuickSearch, [](RequestCheckInput &in) { in = {}; },
     RequestCheckField::ListingTypes, "Selezionare almeno una Tipologia di Annuncio"},
    {"no listing type", Purpose::Save,
     [](RequestCheckInput &in) {
         // Towns are cleared as well. The listing-type failure is still the one expected, which
         // shows the listing-type check runs before the town check.
         in.listingTypes = 0;
         in.towns = 0;
     },
     RequestCheckField::ListingTypes, "Selezionare almeno una Tipologia di Annuncio"},
    {"no property type", Purpose::QuickSearch,
     [](RequestCheckInput &in) {
         // Towns are cleared here too, yet the property-type failure is reported, so for a quick
         // search it comes before the town check.
         in.anyTypeNode = false;
         in.towns = 0;
     },
     RequestCheckField::PropertyTypes, "Selezionare almeno una Tipologia di Immobile"},
    {"no town", Purpose::Save, [](RequestCheckInput &in) { in.towns = 0; },
     RequestCheckField::Towns, "Selezionare un Comune"},
};

TEST(RequestChecks, TableOfFailuresInTheirOrder)
{
    for (const CheckCase &c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh baseline each round keeps one case's change from leaking into the next.
        RequestCheckInput in = complete();
        c.change(in);
        const auto failure = RequestChecks::check(c.purpose, in);
        // A mismatch ends the whole test, not just this round. So *c.field below is only read when
        // a failure was both expected and found.
        ASSERT_EQ(failure.has_value(), c.field.has_value());
        if (failure) {
            EXPECT_EQ(failure->field, *c.field);
            EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
        }
    }
}

// Only two fields' targets are spot-checked. The size check ties fields() to the four
// RequestCheckField values used in the table.
TEST(RequestChecks, EveryFieldHasItsLabelAndControl)
{
    EXPECT_EQ(RequestChecks::target(RequestCheckField::Client).label, std::string("LabelCliente"));
    EXPECT_FALSE(RequestChecks::target(RequestCheckField::Client).onConditionsPage);
    EXPECT_EQ(RequestChecks::target(RequestCheckField::Towns).focus, std::string("EditComuni"));
    EXPECT_EQ(RequestChecks::fields().size(), 4);
}

TEST(RequestChecks, AnyCharacteristicAvoidsTheQuestion)
{
    // The baseline sets only the client, listing types, type node and towns, none of the
    // characteristics, so it counts as stating none.
    EXPECT_TRUE(RequestChecks::statesNoCharacteristic(complete()));
    // Each change sets a single characteristic on its own; any one of them must be enough to avoid
    // the question.
    const std::function<void(RequestCheckInput &)> each[] = {
        [](RequestCheckInput &in) { in.anyBound = true; },
        [](RequestCheckInput &in) { in.garageChosen = true; }, // the blank item too
        [](RequestCheckInput &in) { in.conditionChosen = true; },
        [](RequestCheckInput &in) { in.localityText = " "; }, // untrimmed
        [](RequestCheckInput &in) { in.anyWish = true; },
    };
    for (const auto &change : each) {
        RequestCheckInput in = complete();
        change(in);
        EXPECT_FALSE(RequestChecks::statesNoCharacteristic(in));
    }
}

TEST(RequestChecks, TheQuestionNamesWhatGoesOn)
{
    // The Save question is checked in full, with carriage returns as its line breaks. For
    // QuickSearch only its closing question is checked.
    EXPECT_EQ(RequestChecks::noCharacteristicQuestion(Purpose::Save),
              QString::fromUtf8("Non è stata specificata alcuna caratteristica della ricerca.\r"
                                "La richiesta potrebbe risultare troppo generica\r\r"
                                "Continuare con la registrazione?"));
    EXPECT_TRUE(RequestChecks::noCharacteristicQuestion(Purpose::QuickSearch)
                    .endsWith("Continuare con la ricerca?"));
}

} // namespace
