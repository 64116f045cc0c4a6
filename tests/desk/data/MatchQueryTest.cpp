// The matching statements as built: values go into binds as given (the database does the
// trimming, the null handling and the price rounding), never into the text; stored records
// are bound by their ID only; lists of any length are bound in chunks. What the statements
// find is checked against the database by the cases and oracle tests.
#include "desk/data/ListingMatchQuery.h"
#include "desk/data/RequestMatchQuery.h"

#include <gtest/gtest.h>

using desk::data::ListingCriteria;
using desk::data::ListingMatchQuery;
using desk::data::MatchStatement;
using desk::data::RequestCriteria;
using desk::data::RequestMatchQuery;
using Form = MatchStatement::BindForm;

namespace {

MatchStatement::Bind bind(const char *name, Form form, const QVariant &value)
{
    // Builds an expected bind triple for whole-list comparisons against a statement's binds.
    return {QString::fromLatin1(name), form, value};
}

QVariant bindOf(const MatchStatement &s, const char *name)
{
    // The first bind with that name wins.
    for (const MatchStatement::Bind &b : s.binds)
        if (b.name == QLatin1String(name))
            return b.value;
    // A missing name fails the test here and returns an invalid QVariant, so a later isValid()
    // check cannot hide the missing bind.
    ADD_FAILURE() << "no bind " << name;
    return {};
}

} // namespace

TEST(MatchQuery, ListingValuesAreBoundAsGivenAndNeverEnterTheText)
{
    ListingCriteria plain;
    plain.townId = 28001;
    plain.listingTypeId = 2;
    plain.propertyTypeId = 9;
    // Copies plain, then sets values with spaces, a tab, a fraction and an apostrophe, any of
    // which would change the text if written into it.
    ListingCriteria awkward = plain;
    awkward.townId = 1001;
    awkward.price = 150000.00005;
    awkward.rooms = 3.5;
    awkward.locality = QStringLiteral(" Centro ");
    awkward.condition = QStringLiteral("\tbuono");
    awkward.garage = QStringLiteral("singolo");
    awkward.balcony = QStringLiteral("S");
    awkward.garden = QStringLiteral("l'orto");

    const MatchStatement a = ListingMatchQuery::build(plain);
    const MatchStatement b = ListingMatchQuery::build(awkward);
    // The text must not depend on the values, so it is the same for plain and awkward listings.
    EXPECT_EQ(a.sql(), b.sql()) << "one text for every listing";
    EXPECT_FALSE(b.sql().contains(QStringLiteral("Centro")));
    EXPECT_FALSE(b.sql().contains(QStringLiteral("orto")));

    EXPECT_EQ(bindOf(b, "ID_COMUNE"), QVariant(1001));
    // The bind keeps the fraction; any rounding is left to the database.
    EXPECT_EQ(bindOf(b, "PREZZO"), QVariant(150000.00005)) << "rounded by the database";
    EXPECT_EQ(bindOf(b, "NR_LOCALI"), QVariant(3.5)) << "rooms are not rounded";
    EXPECT_EQ(bindOf(b, "LOCALITA"), QVariant(QStringLiteral(" Centro "))) << "trimmed there";
    EXPECT_EQ(bindOf(b, "CONDIZIONI"), QVariant(QStringLiteral("\tbuono")));
    EXPECT_EQ(bindOf(b, "BOX_AUTO"), QVariant(QStringLiteral("singolo")));
    // An unset optional becomes an invalid QVariant, that is, a null bind.
    EXPECT_FALSE(bindOf(a, "PREZZO").isValid()) << "null stays null";
    EXPECT_FALSE(bindOf(a, "LOCALITA").isValid());
    // The listing statement orders its requests by ID.
    EXPECT_EQ(a.lines.last(), QStringLiteral("order by R.ID_RICHIESTA"));
}

TEST(MatchQuery, RequestValuesAreBoundAsGivenAndNeverEnterTheText)
{
    RequestCriteria plain;
    plain.id = 42;
    RequestCriteria awkward = plain;
    awkward.priceMin = 100000.00025;
    awkward.areaMin = 80.1;
    awkward.roomsMin = 4;
    awkward.locality = QStringLiteral(" Città\t");
    awkward.garage = QStringLiteral("box singolo ");
    awkward.openSpace = QStringLiteral("S");

    // Only the ID is set on plain, so every other bind of a is null.
    const MatchStatement a = RequestMatchQuery::build(plain);
    const MatchStatement b = RequestMatchQuery::build(awkward);
    EXPECT_EQ(a.sql(), b.sql());
    EXPECT_FALSE(b.sql().contains(QStringLiteral("Città")));
    EXPECT_EQ(bindOf(b, "ID_RICHIESTA"), QVariant(42));
    EXPECT_EQ(bindOf(b, "PREZZO_MIN"), QVariant(100000.00025));
    EXPECT_EQ(bindOf(b, "MQ_MIN"), QVariant(80.1));
    EXPECT_EQ(bindOf(b, "NR_LOCALI_MIN"), QVariant(4));
    EXPECT_EQ(bindOf(b, "LOCALITA"), QVariant(QStringLiteral(" Città\t")));
    EXPECT_EQ(bindOf(b, "BOX_AUTO"), QVariant(QStringLiteral("box singolo ")));
    EXPECT_EQ(bindOf(b, "SPAZIO_APERTO"), QVariant(QStringLiteral("S")));
    EXPECT_FALSE(bindOf(a, "PREZZO_MAX").isValid());
    // The request statement orders listings by price, then by listing ID.
    EXPECT_EQ(b.lines.last(), QStringLiteral("order by L.PREZZO, L.ID_ANNUNCIO_IMMOBILE"));
}

TEST(MatchQuery, StoredRecordsAreBoundByTheirIdOnly)
{
    // A stored statement binds only the record's ID as an integer; its text does not change with
    // the ID.
    const MatchStatement listing = ListingMatchQuery::buildStored(7);
    EXPECT_EQ(listing.binds,
              QList<MatchStatement::Bind>{bind("ID_ANNUNCIO_IMMOBILE", Form::Integer, 7)});
    EXPECT_EQ(ListingMatchQuery::buildStored(8).sql(), listing.sql());
    const MatchStatement request = RequestMatchQuery::buildStored(7);
    EXPECT_EQ(request.binds, QList<MatchStatement::Bind>{bind("ID_RICHIESTA", Form::Integer, 7)});
    EXPECT_EQ(RequestMatchQuery::buildStored(8).sql(), request.sql());
}

TEST(MatchQuery, GivenListsBindEveryId)
{
    RequestCriteria r;
    r.townIds = {28001, 1001};
    r.propertyTypeIds = {1};
    r.listingTypeIds = {1, 2};
    const MatchStatement s = RequestMatchQuery::build(r, RequestMatchQuery::Lists::Given);
    // lines[1] to lines[3] hold the list filters, and bind names are numbered from 1 within each
    // list.
    EXPECT_EQ(s.lines[1], QStringLiteral("and L.ID_COMUNE in (:COMUNE_1,:COMUNE_2)"));
    EXPECT_EQ(s.lines[2], QStringLiteral("and L.ID_TIPOLOGIA_IMMOBILE in (:TIP_IMMOBILE_1)"));
    EXPECT_EQ(s.lines[3],
              QStringLiteral("and L.ID_TIPOLOGIA_ANNUNCIO in (:TIP_ANNUNCIO_1,:TIP_ANNUNCIO_2)"));
    EXPECT_EQ(s.binds.first(), bind("COMUNE_1", Form::Integer, 28001));
    EXPECT_EQ(bindOf(s, "TIP_ANNUNCIO_2"), QVariant(2));

    // More towns than the engine takes in one list, and an empty list.
    for (int i = 0; i < 1100; ++i)
        r.townIds.append(300000 + i);
    r.listingTypeIds.clear();
    const MatchStatement big = RequestMatchQuery::build(r, RequestMatchQuery::Lists::Given);
    EXPECT_TRUE(big.lines[1].startsWith(QStringLiteral("and (L.ID_COMUNE in (:COMUNE_1,")));
    EXPECT_TRUE(big.lines[1].contains(QStringLiteral(") or L.ID_COMUNE in (:COMUNE_1001,")));
    EXPECT_TRUE(big.lines[1].endsWith(QStringLiteral(":COMUNE_1102))")));
    // An empty list gives a condition that is always false, so no listing can match.
    EXPECT_EQ(big.lines[3], QStringLiteral("and 0=1"));
}
