// The reference data the database ships with, read the way the town picker and the
// editors read it.

#include "SampleRecords.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// Each test constructs its own TestDatabase member and opens its transactions on database.db();
// the reference-data tests only read, except the localities test, which inserts without
// committing.
class ReferenceDataTest : public ::testing::Test {
protected:
    tests::TestDatabase database;
};

TEST_F(ReferenceDataTest, ItalyHasItsRegionsProvincesAndTowns)
{
    Transaction t(database.db(), TransactionMode::ReadOnly);
    const int italy =
        tests::selectInt(t, QStringLiteral("select ID_NAZIONE from NAZIONI where NOME = 'ITALIA'"));
    // Stops the test here if ITALIA is missing, because the region and province counts below are
    // bound to its key.
    ASSERT_GT(italy, 0);
    // Italy must not be the only nation, so NAZIONI holds more than the single row that ITALIA
    // needs.
    EXPECT_GT(tests::selectInt(t, QStringLiteral("select count(*) from NAZIONI")), 1);
    EXPECT_EQ(tests::selectInt(t,
                               QStringLiteral("select count(*) from REGIONI "
                                              "where ID_NAZIONE = ?"),
                               {italy}),
              20);
    // The joined count equals the plain count only if every province's region exists and lies in
    // Italy; a province with a missing or foreign region drops out of the join and makes the two
    // differ.
    EXPECT_EQ(tests::selectInt(t,
                               QStringLiteral("select count(*) from PROVINCE P join REGIONI "
                                              "R on R.ID_REGIONE = P.ID_REGIONE "
                                              "where R.ID_NAZIONE = ?"),
                               {italy}),
              tests::selectInt(t, QStringLiteral("select count(*) from PROVINCE")));
    // A lower bound on provinces, so an almost empty PROVINCE table fails even when every province
    // joins to an Italian region.
    EXPECT_GE(tests::selectInt(t, QStringLiteral("select count(*) from PROVINCE")), 100);
    // The inner join counts only towns whose province exists, so more than 7000 must link to a
    // real province; towns with no province at all are checked on their own below.
    EXPECT_GT(tests::selectInt(t, QStringLiteral("select count(*) from COMUNI C join PROVINCE "
                                                 "P on P.ID_PROVINCIA = C.ID_PROVINCIA")),
              7000);
    // Every town must name a province; a null ID_PROVINCIA would escape the join above unnoticed.
    EXPECT_EQ(tests::selectInt(t, QStringLiteral("select count(*) from COMUNI "
                                                 "where ID_PROVINCIA is null")),
              0);
}

// One place lookup: query binds id as its only parameter and returns one row whose first column
// must equal name.
struct KnownPlace {
    const char *test;
    const char *query; // one row: the name
    int id;
    const char *name;
};

// Prints only the case label, so gtest failure messages name the case instead of dumping raw
// struct bytes.
void PrintTo(const KnownPlace &c, std::ostream *os)
{
    *os << c.test;
}

// Reuses ReferenceDataTest's database for each KnownPlace parameter.
class KnownPlaceTest : public ReferenceDataTest,
                       public ::testing::WithParamInterface<KnownPlace> {};

// Towns keep their ISTAT code; names are upper case with accents and apostrophes.
TEST_P(KnownPlaceTest, HasItsCodeAndName)
{
    Transaction t(database.db(), TransactionMode::ReadOnly);
    // The query text is read as Latin-1 because every query here is ASCII, while the expected name
    // is read as UTF-8 because names such as AGLIÈ and FORLÌ-CESENA carry accents.
    EXPECT_EQ(selectValue(t, QString::fromLatin1(GetParam().query), {GetParam().id}).toString(),
              QString::fromUtf8(GetParam().name));
}

// The last argument names each instance after its label, e.g.
// Schema/KnownPlaceTest.HasItsCodeAndName/TownWithAccent.
INSTANTIATE_TEST_SUITE_P(
    Schema, KnownPlaceTest,
    ::testing::Values(
        KnownPlace{"Town", "select NOME from COMUNI where ID_COMUNE = ?", 28001, "ABANO TERME"},
        KnownPlace{"TownWithAccent", "select NOME from COMUNI where ID_COMUNE = ?", 1001, "AGLIÈ"},
        KnownPlace{"TownWithApostrophe", "select NOME from COMUNI where ID_COMUNE = ?", 66049,
                   "L'AQUILA"},
        KnownPlace{"ProvinceOfTown",
                   "select P.NOME from COMUNI C join PROVINCE P on "
                   "P.ID_PROVINCIA = C.ID_PROVINCIA where C.ID_COMUNE = ?",
                   98057, "LODI"},
        KnownPlace{"RegionOfProvince",
                   "select R.NOME from PROVINCE P join REGIONI R on "
                   "R.ID_REGIONE = P.ID_REGIONE where P.ID_PROVINCIA = ?",
                   40, "EMILIA-ROMAGNA"},
        KnownPlace{"Province", "select NOME from PROVINCE where ID_PROVINCIA = ?", 40,
                   "FORLÌ-CESENA"}),
    [](const auto &info) { return std::string(info.param.test); });

// A zone is named "<TOWN> (ZONA <NAME>)", lies in its town's province and is found by the
// picker's zone search; a town divided into zones has no row of its own.
TEST_F(ReferenceDataTest, ZonesLieInTheirTownsProvince)
{
    Transaction t(database.db(), TransactionMode::ReadOnly);
    // CONTAINING matches case-insensitively anywhere in the name, so this query picks every row
    // that mentions a zone; ordering by name keeps the failure output stable.
    Query zones(t, QStringLiteral("select ID_COMUNE, ID_PROVINCIA, NOME from COMUNI "
                                  "where NOME containing ' (ZONA' order by NOME"));
    zones.execute();
    // Splits a zone name into town and zone, e.g. 'MILANO (ZONA CENTRO)' gives MILANO and CENTRO;
    // the zone part may not contain parentheses, and the whole name must match.
    static const QRegularExpression form(QStringLiteral(R"(^(.+) \(ZONA ([^()]+)\)$)"));
    // Maps each town name to the provinces of its zones; a town whose zones fall into two
    // provinces ends up with a set of size two.
    QMap<QString, QSet<int>> provincesOfTown;
    while (zones.next()) {
        const QString name = zones.asText(2);
        const QRegularExpressionMatch m = form.match(name);
        // Stops at the first name that mentions a zone but lacks the exact form, since the town
        // capture used below would then be empty.
        ASSERT_TRUE(m.hasMatch()) << name.toStdString();
        // Every zone row must have a key of at least 200000.
        EXPECT_GE(zones.asInt(0), 200000) << name.toStdString();
        provincesOfTown[m.captured(1)].insert(zones.asInt(1));
    }
    // Spot checks that the large cities are among the towns divided into zones.
    for (const char *town : {"MILANO", "ROMA", "TORINO", "NAPOLI"})
        EXPECT_TRUE(provincesOfTown.contains(QString::fromLatin1(town))) << town;

    for (auto it = provincesOfTown.cbegin(); it != provincesOfTown.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // All zones of one town must share one province, otherwise the single province taken on
        // the next line would be arbitrary.
        ASSERT_EQ(it.value().size(), 1);
        const int province = *it.value().begin();
        // The divided town has no plain row of its own in that province, e.g. no 'MILANO' row
        // beside 'MILANO (ZONA CENTRO)'.
        EXPECT_EQ(tests::selectInt(t,
                                   QStringLiteral("select count(*) from COMUNI where "
                                                  "NOME = ? and ID_PROVINCIA = ?"),
                                   {it.key(), province}),
                  0);
        // the picker's zone search for the town
        EXPECT_EQ(tests::selectInt(t,
                                   QStringLiteral("select count(*) from COMUNI "
                                                  "where NOME like ?"),
                                   {it.key() + QStringLiteral(" (ZONA%")}),
                  tests::selectInt(t,
                                   QStringLiteral("select count(*) from COMUNI where "
                                                  "NOME starting with ?"),
                                   {it.key() + QStringLiteral(" (ZONA ")}));
    }
    // A known zone resolves through the usual town-to-province join to its town's province.
    EXPECT_EQ(selectValue(t, QStringLiteral("select P.NOME from COMUNI C join PROVINCE P on "
                                            "P.ID_PROVINCIA = C.ID_PROVINCIA "
                                            "where C.NOME = 'MILANO (ZONA CENTRO)'"))
                  .toString(),
              QStringLiteral("MILANO"));
}

TEST_F(ReferenceDataTest, ListingAndPropertyTypesAndTheirGroups)
{
    Transaction t(database.db(), TransactionMode::ReadOnly);
    // Reads the listing types in key order, so the comparison below checks keys, descriptions and
    // order at once.
    Query types(t, QStringLiteral("select ID_TIPOLOGIA_ANNUNCIO, DESCRIZIONE from "
                                  "TIPOLOGIE_ANNUNCI order by ID_TIPOLOGIA_ANNUNCIO"));
    types.execute();
    QStringList listingTypes;
    // Each row becomes "id description", e.g. key 1 with Vendita gives "1 Vendita".
    while (types.next())
        listingTypes.append(QString::number(types.asInt(0)) + QLatin1Char(' ') + types.asText(1));
    EXPECT_EQ(listingTypes, (QStringList{QStringLiteral("1 Vendita"), QStringLiteral("2 Affitto"),
                                         QStringLiteral("3 Vacanze")}));

    // the request editor's type tree, with the group table written in lower case
    Query tree(
        t, QStringLiteral("select MT.id_macro_tipologia,upper(MT.descrizione_plurale) "
                          "descrizione_plurale,TA.id_tipologia_immobile,TA.descrizione,"
                          "TA.descrizione_plurale,TA.categoria from macro_tipologie MT join "
                          "tipologie_immobili TA on TA.id_macro_tipologia=MT.id_macro_tipologia "
                          "order by MT.descrizione_plurale,TA.descrizione"));
    // Runs the request editor's query as it is written, so its lower-case table and column names
    // must resolve against the schema.
    tree.execute();
    QSet<QString> groups, commercial, singular;
    while (tree.next()) {
        // Column 1 is the group's plural name, upper-cased by the query, so groups holds one entry
        // per distinct group name.
        groups.insert(tree.asText(1));
        singular.insert(tree.asText(3));
        // Every type needs a plural description, checked per row and labelled with the singular
        // name.
        EXPECT_FALSE(tree.asText(4).isEmpty()) << tree.asText(3).toStdString();
        // Only types whose categoria is exactly "C" count as commercial.
        if (tree.asText(5) == QLatin1String("C"))
            commercial.insert(tree.asText(3));
    }
    // The inner join drops types with no group, so the table count equals the distinct names read
    // only if every type joined and no two types share a description.
    EXPECT_EQ(tests::selectInt(t, QStringLiteral("select count(*) from TIPOLOGIE_IMMOBILI")),
              singular.size()); // every type is in a group
    EXPECT_GE(groups.size(), 3);
    for (const char *type :
         {"Appartamento", "Villa", "Attico", "Bilocale", "Negozio", "Ufficio", "Capannone", "Box"})
        EXPECT_TRUE(singular.contains(QString::fromLatin1(type))) << type;
    for (const char *type : {"Negozio", "Ufficio", "Capannone"})
        EXPECT_TRUE(commercial.contains(QString::fromLatin1(type))) << type;
    // Apartments must not be categorised as commercial.
    EXPECT_FALSE(commercial.contains(QStringLiteral("Appartamento")));
}

TEST_F(ReferenceDataTest, OptionsRowOfANewInstallation)
{
    Transaction t(database.db(), TransactionMode::ReadOnly);
    // Reads the options row with ID 0 that the database ships with.
    Query q(t, QStringLiteral("select AUTO_FORM, PWD_INGRESSO, GEN_RIFERIMENTO, SMTP_PORT, "
                              "SMS_TIPO, AGG_DB from OPZIONI where ID = 0"));
    q.execute();
    ASSERT_TRUE(q.next());
    // Values are compared as QVariant, so each column must come back as the expected number, e.g.
    // SMTP_PORT 25.
    EXPECT_EQ(q.value(0), QVariant(0));
    EXPECT_EQ(q.asText(1), QString()); // no start-up password
    EXPECT_EQ(q.asText(2), QStringLiteral("N"));
    EXPECT_EQ(q.value(3), QVariant(25));
    EXPECT_EQ(q.value(4), QVariant(0));
    EXPECT_EQ(q.value(5), QVariant(0));
    // ID is matched by a single row only.
    EXPECT_FALSE(q.next());
}

// VIEW_LOCALITA as the listing editor reads it for a town: the blank entry, then each
// locality typed into that town's listings once.
TEST_F(ReferenceDataTest, LocalitiesOfATownComeFromItsListings)
{
    // Read-write transaction because SampleRecords inserts; nothing in this test commits.
    Transaction t(database.db());
    tests::SampleRecords records(t);
    const int client = records.client(QStringLiteral("Gialli"));
    const int town = tests::SampleRecords::kTown;
    // Monteortone twice, an empty string and a null locality check that each value is listed once
    // and that empty and null localities do not appear; the last listing belongs to another town
    // and must stay out.
    records.listing(client, town, QStringLiteral("Monteortone"));
    records.listing(client, town, QStringLiteral("Monteortone"));
    records.listing(client, town, QStringLiteral("Giarre"));
    records.listing(client, town, QString(""));
    records.listing(client, town, QVariant());
    records.listing(client, tests::SampleRecords::kOtherTown, QStringLiteral("Madonna della Neve"));

    // The first branch adds a single-space row as the blank entry, cast so both branches share one
    // type; union drops duplicates, and the expected list relies on the order it returns, since
    // there is no order by.
    Query q(t, QStringLiteral("select cast(' ' as varchar(255)) LOCALITA from RDB$DATABASE "
                              "union select LOCALITA from VIEW_LOCALITA\nwhere ID_COMUNE=?"));
    // Binds the town key to the only parameter, the one in the VIEW_LOCALITA branch.
    q.bindInt(0, town);
    q.execute();
    QStringList localities;
    while (q.next())
        localities.append(q.asText(0));
    EXPECT_EQ(localities, (QStringList{QStringLiteral(" "), QStringLiteral("Giarre"),
                                       QStringLiteral("Monteortone")}));
}

} // namespace
