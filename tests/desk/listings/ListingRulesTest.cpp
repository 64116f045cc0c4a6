/*
 * Pins the pure listing rules with tables of cases. The rules covered are how feature strings map
 * to three-state check boxes and back, how typed or pasted numbers are parsed and how amounts are
 * shown, which category a listing type and a type category give, and how automatic and duplicate
 * references are built. The file also fixes which save check reports first for each purpose, and
 * the column lists of the insert and update statements. Each table case puts its input into the
 * failure message, so a broken row can be found.
 */
#include "desk/listings/ListingRules.h"
#include "desk/listings/ListingChecks.h"
#include "desk/listings/ListingColumns.h"

#include <gtest/gtest.h>

#include <optional>

using desk::listings::ListingCheckField;
using desk::listings::ListingCheckInput;
using desk::listings::ListingChecks;
using desk::listings::ListingColumns;
using desk::listings::ListingRules;

TEST(ListingRules, BoxStatesMapBothWays)
{
    // Each row gives a stored feature string, the box state it loads as, and the string that state
    // saves back. Only "S" and "N" survive the round trip. Any other text, lowercase "s" included,
    // loads as grayed and saves as empty.
    const struct {
        QString stored;
        Qt::CheckState state;
        QString saved;
    } cases[] = {
        {"S", Qt::Checked, "S"},         {"N", Qt::Unchecked, "N"},
        {"", Qt::PartiallyChecked, ""},  {"s", Qt::PartiallyChecked, ""},
        {"X", Qt::PartiallyChecked, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ListingRules::checkState(c.stored), c.state) << c.stored.toStdString();
        EXPECT_EQ(ListingRules::featureText(c.state), c.saved) << c.stored.toStdString();
    }
}

TEST(ListingRules, NumbersTypedOrPastedInEitherForm)
{
    // A value of nullopt means the text must be refused. Blank text counts as zero, not as an
    // error.
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"", 0.0},
        {"  ", 0.0},
        {"0", 0.0},
        {"1234,5", 1234.5},
        {"1.234,50", 1234.5},
        {"€ 1.234,50", 1234.5},
        {"1234.5", 1234.5},
        {"1.500", 1500.0},
        {"1.250.000", 1250000.0},
        {"2,5", 2.5},
        {"-3", -3.0},
        {"abc", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,5.3", std::nullopt},
        {"12a", std::nullopt},
    };
    // The table pins both forms. In "1.234,50" the dots are thousands marks and the comma is the
    // decimal mark. In "1234.5" a lone dot with one digit after it is the decimal mark. In "1.500"
    // a lone dot followed by three digits is a thousands mark, giving 1500. Repeated or mixed
    // decimal marks, as in "1,2,3" or "1,5.3", are refused.
    for (const auto &c : cases)
        EXPECT_EQ(ListingRules::parseNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ListingRules, CurrencyShownInItalianForm)
{
    EXPECT_EQ(ListingRules::formatCurrency(1234.5), QStringLiteral("€ 1.234,50"));
    EXPECT_EQ(ListingRules::formatCurrency(0), QStringLiteral("€ 0,00"));
    EXPECT_EQ(ListingRules::formatNumber(2.5), QStringLiteral("2,5"));
    // Formatting and then parsing must give back the exact double, so the parser accepts the euro
    // sign and thousands dots of the shown form.
    EXPECT_EQ(ListingRules::parseNumber(ListingRules::formatCurrency(987654.32)), 987654.32);
}

TEST(ListingRules, WholeNumbersCutTowardsZero)
{
    // The value is truncated, not rounded: 2.9 gives 2 and -2.9 gives -2.
    EXPECT_EQ(ListingRules::wholeNumber(2.9), 2);
    EXPECT_EQ(ListingRules::wholeNumber(-2.9), -2);
    // A value beyond the int range clamps to the largest int instead of wrapping.
    EXPECT_EQ(ListingRules::wholeNumber(1e12), std::numeric_limits<int>::max());
}

TEST(ListingRules, CategoryTable)
{
    // Listing type 3 gives "vacanze" whatever the type category. Otherwise only an uppercase "C"
    // gives "commerciale", so an empty or lowercase category falls to "residenziale".
    const struct {
        int listingType;
        QString typeCategory;
        QString category;
    } cases[] = {
        {3, "C", "vacanze"},      {3, "R", "vacanze"},      {1, "C", "commerciale"},
        {2, "C", "commerciale"},  {1, "R", "residenziale"}, {1, "", "residenziale"},
        {2, "c", "residenziale"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListingRules::category(c.listingType, c.typeCategory), c.category);
}

TEST(ListingRules, AutomaticReferenceHasAtLeastThreeDigits)
{
    // Numbers under 100 are zero-padded to three digits; longer numbers are kept whole, as 1234
    // shows.
    EXPECT_EQ(ListingRules::automaticReference(7), QStringLiteral("007"));
    EXPECT_EQ(ListingRules::automaticReference(42), QStringLiteral("042"));
    EXPECT_EQ(ListingRules::automaticReference(1234), QStringLiteral("1234"));
}

TEST(ListingRules, DuplicateReferenceTakesFirstFreeCandidate)
{
    const QStringList taken = {"A12", "A12_1", "A12_2"};
    // The predicate answers whether a candidate is taken. Suffixes are tried from _1 upward and
    // the first free one wins, here _3 after A12_1 and A12_2.
    EXPECT_EQ(ListingRules::duplicateReference("A12",
                                               [&](const QString &c) { return taken.contains(c); }),
              QStringLiteral("A12_3"));
    // With nothing taken the result is _1, never the bare source reference.
    EXPECT_EQ(ListingRules::duplicateReference("B7", [](const QString &) { return false; }),
              QStringLiteral("B7_1"));
}

TEST(ListingChecks, FirstFailingCheckInOrder)
{
    // This full input passes every check. Each case then clears the field it expects to fail on
    // together with a field checked later, so the field reported proves the order.
    ListingCheckInput full;
    full.clientId = 5;
    full.listingTypeId = 1;
    full.groupId = 1;
    full.propertyTypeId = 1;
    full.townId = 28001;
    full.reference = "AB12";
    using P = ListingChecks::Purpose;
    const struct {
        const char *name;
        std::function<void(ListingCheckInput &)> change;
        P purpose;
        // The reference lookup gives this answer for any reference and listing id.
        bool taken;
        std::optional<ListingCheckField> field;
        QString message;
    } cases[] = {
        {"all pass", [](auto &) {}, P::Save, false, std::nullopt, {}},
        {"no client",
         [](auto &i) {
             i.clientId = 0;
             i.listingTypeId = 0;
         },
         P::Save, false, ListingCheckField::Client, "Selezionare un Cliente"},
        {"no listing type",
         [](auto &i) {
             i.listingTypeId = 0;
             i.townId = 0;
         },
         P::Save, false, ListingCheckField::ListingType, "Selezionare una Tipologia di Annuncio"},
        {"no group",
         [](auto &i) {
             // Group and property type fail with the same message but report different fields.
             i.groupId = 0;
             i.propertyTypeId = 0;
         },
         P::Save, false, ListingCheckField::Group, "Selezionare una Tipologia di Immobile"},
        {"no type",
         [](auto &i) {
             i.propertyTypeId = 0;
             i.townId = 0;
         },
         P::Save, false, ListingCheckField::PropertyType, "Selezionare una Tipologia di Immobile"},
        {"no town",
         [](auto &i) {
             i.townId = 0;
             i.reference.clear();
         },
         P::Save, false, ListingCheckField::Town, "Selezionare un Comune"},
        {"no reference", [](auto &i) { i.reference.clear(); }, P::Save, true,
         ListingCheckField::Reference, "Immettere un Riferimento"},
        {"reference taken", [](auto &) {}, P::Save, true, ListingCheckField::Reference,
         "Il Riferimento immesso è già stato utilizzato per un altro Annuncio"},
        {"matches need no client nor reference",
         [](auto &i) {
             // For ShowMatches neither a client nor a reference is required. A taken reference is
             // not reported either, although the lookup here answers true.
             i.clientId = 0;
             i.reference.clear();
         },
         P::ShowMatches,
         true,
         std::nullopt,
         {}},
        {"matches need a town",
         [](auto &i) {
             i.clientId = 0;
             i.townId = 0;
         },
         P::ShowMatches, false, ListingCheckField::Town, "Selezionare un Comune"},
    };
    for (const auto &c : cases) {
        ListingCheckInput input = full;
        c.change(input);
        const auto failure =
            ListingChecks::check(c.purpose, input, [&](const QString &, int) { return c.taken; });
        // ASSERT ends the test at the first case whose pass or fail is wrong, so the dereference
        // of c.field below never meets an empty optional.
        ASSERT_EQ(failure.has_value(), c.field.has_value()) << c.name;
        if (failure) {
            EXPECT_EQ(failure->field, *c.field) << c.name;
            EXPECT_EQ(failure->message, c.message) << c.name;
        }
    }
}

TEST(ListingColumns, InsertListsTheColumnsInTheirFixedOrder)
{
    // Fixes the column order of the insert, which must be followed directly by named parameters.
    const QString expected = QStringLiteral(
        "INSERT INTO ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE,ID_CLIENTE,ID_COMUNE,"
        "ID_TIPOLOGIA_IMMOBILE,ID_TIPOLOGIA_ANNUNCIO,RIFERIMENTO,PREZZO,NOTE_PREZZO,"
        "PREZZO_VISIBILE,MQ,NR_LOCALI,NOTE_LOCALI,NR_SERVIZI,LOCALITA,INDIRIZZO,NUM_CIVICO,"
        "DESCRIZIONE,DATA_INSERIMENTO,DATA_AGGIORNAMENTO,PRIORITA,MAPPA,NCOSTRUZIONESN,"
        "NR_CAMERE,BOX_AUTO,MQ_BOX,BALCONE,LUOGO_X_APPUNTAMENTO,TERRAZZO,MANSARDA,CANTINA,"
        "GIARDINO,MQ_GIARDINO,UNITA_IMMOBILIARE,PIANO,TOTALE_PIANI,SPESE_COND_MENSILI,"
        "CONDIZIONI,ASCENSORE,CUCINA,RISCALDAMENTO,CONDIZIONATORE,INDIRIZZO_VISIBILE,"
        "DISPONIBILITA,DESCRIZIONE_TED,DESCRIZIONE_ING,DESCRIZIONE_FRA,DESCRIZIONE_SPA,"
        "DESCRIZIONE_VETRINA,NOTE,CAP_ANNUNCIO,COORD_LONG,COORD_LAT,FOTOSN,ELIMINATO,"
        "SOGGIORNO,STUDIO,RIPOSTIGLIO,TAVERNA,SOFFITTA,SOPPALCO,NR_CAMERE_DOPPIE,"
        "NR_SERVIZI_FINESTR,ARREDATO,CATEGORIA_ANNUNCIO)");
    EXPECT_TRUE(ListingColumns::insertSql().startsWith(expected + " VALUES (:ID_ANNUNCIO_"));
    const QString update = ListingColumns::updateSql();
    // The update never rewrites the insertion date and does not assign the key; the key appears
    // only in the WHERE clause.
    EXPECT_FALSE(update.contains("DATA_INSERIMENTO"));
    EXPECT_FALSE(update.contains("ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE,"));
    EXPECT_TRUE(update.endsWith("WHERE (ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE)"));
}
