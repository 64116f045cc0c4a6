// The statements the record rules build, line by line, with their parameters.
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

const QString kListingHead = QStringLiteral(
    "select distinct ID_RICHIESTA from RICHIESTE R left join RICHIESTE_COMUNI RC on "
    "RC.id_richiesta=R.id_richiesta left join RICHIESTE_TIP_ANNUNCI RA on "
    "RA.id_richiesta=R.id_richiesta left join RICHIESTE_TIP_IMMOBILI RI on "
    "RI.id_richiesta=R.id_richiesta where (RC.id_comune=:ID_COMUNE) and "
    "(RA.id_tip_annuncio=:ID_TIP_ANNUNCIO) and (RI.id_tip_immobile=:ID_TIP_IMMOBILE)");

const QString kRequestHead = QStringLiteral(
    "select distinct ID_ANNUNCIO_IMMOBILE from ANNUNCI_IMMOBILI where ELIMINATO='N' and "
    "ID_COMUNE in (select ID_COMUNE from RICHIESTE_COMUNI where ID_RICHIESTA=:ID_RICHIESTA) "
    "and ID_TIPOLOGIA_IMMOBILE in (select ID_TIP_IMMOBILE from RICHIESTE_TIP_IMMOBILI where "
    "ID_RICHIESTA=:ID_RICHIESTA) and ID_TIPOLOGIA_ANNUNCIO in (select ID_TIP_ANNUNCIO from "
    "RICHIESTE_TIP_ANNUNCI where ID_RICHIESTA=:ID_RICHIESTA) ");

MatchStatement::Bind bind(const char *name, Form form, const QVariant &value)
{
    return {QString::fromLatin1(name), form, value};
}

ListingCriteria listingIn(int town)
{
    ListingCriteria l;
    l.townId = town;
    l.listingTypeId = 2;
    l.propertyTypeId = 9;
    return l;
}

} // namespace

TEST(MatchQuery, ListingStatingNothingHasTheHeadOnly)
{
    ListingCriteria l = listingIn(28001);
    l.price = 0;
    l.locality = QStringLiteral("  ");
    l.garage = QStringLiteral("nessuno");
    l.balcony = QStringLiteral("s");
    l.garden = QString();
    const MatchStatement s = ListingMatchQuery::build(l);
    EXPECT_EQ(s.lines, QStringList{kListingHead});
    EXPECT_EQ(s.binds, (QList<MatchStatement::Bind>{bind("ID_COMUNE", Form::Integer, 28001),
                                                    bind("ID_TIP_ANNUNCIO", Form::Integer, 2),
                                                    bind("ID_TIP_IMMOBILE", Form::Integer, 9)}));
}

TEST(MatchQuery, ListingStatingEverything)
{
    ListingCriteria l = listingIn(28001);
    l.price = 150000.5;
    l.area = 80.1;
    l.rooms = 2.5;
    l.bathrooms = 3.5;
    l.bedrooms = 2;
    l.locality = QStringLiteral(" Centro ");
    l.garage = QStringLiteral("singolo");
    l.balcony = QStringLiteral("S");
    l.terrace = QStringLiteral("S");
    l.cellar = QStringLiteral("N");
    l.garden = QStringLiteral("privato");
    l.condition = QStringLiteral(" buono");
    l.lift = QStringLiteral("N");
    l.airConditioning = QStringLiteral("S");
    const MatchStatement s = ListingMatchQuery::build(l);
    const QStringList expected = {
        kListingHead,
        "and ((R.PREZZO_MIN<=:PREZZO) or (R.PREZZO_MIN=0))",
        "and ((R.PREZZO_MAX>=:PREZZO) or (R.PREZZO_MAX=0))",
        "and ((R.MQ_MIN<=:MQ) or (R.MQ_MIN=0))",
        "and ((R.MQ_MAX>=:MQ) or (R.MQ_MAX=0))",
        "and ((R.NR_LOCALI_MIN<=:NR_LOCALI) or (R.NR_LOCALI_MIN=0))",
        "and ((R.NR_LOCALI_MAX>=:NR_LOCALI) or (R.NR_LOCALI_MAX=0))",
        "and ((R.NR_SERVIZI_MIN<=:NR_SERVIZI) or (R.NR_SERVIZI_MIN=0))",
        "and ((R.NR_SERVIZI_MAX>=:NR_SERVIZI) or (R.NR_SERVIZI_MAX=0))",
        "and ((R.NR_CAMERE_MIN<=:NR_CAMERE) or (R.NR_CAMERE_MIN=0))",
        "and ((R.NR_CAMERE_MAX>=:NR_CAMERE) or (R.NR_CAMERE_MAX=0))",
        "and ((R.LOCALITA=:LOCALITA) or (R.LOCALITA=''))",
        "and ((R.BOX_AUTO=:BOX_AUTO) or (R.BOX_AUTO=''))",
        "and ((R.BALCONE='S') or (R.BALCONE='N'))",
        "and ((R.TERRAZZO='S') or (R.TERRAZZO='N') or (R.SPAZIO_APERTO='S') or "
        "(SPAZIO_APERTO='N'))",
        "and ((R.CANTINA='N'))",
        "and ((R.GIARDINO='S') or (R.GIARDINO='N') or (R.SPAZIO_APERTO='S') or "
        "(SPAZIO_APERTO='N'))",
        "and ((R.CONDIZIONI=:CONDIZIONI) or (R.CONDIZIONI=''))",
        "and ((R.ASCENSORE='N'))",
        "and ((R.CONDIZIONATORE='S') or (R.CONDIZIONATORE='N'))",
    };
    EXPECT_EQ(s.lines, expected);
    const QList<MatchStatement::Bind> binds = {
        bind("ID_COMUNE", Form::Integer, 28001),
        bind("ID_TIP_ANNUNCIO", Form::Integer, 2),
        bind("ID_TIP_IMMOBILE", Form::Integer, 9),
        bind("PREZZO", Form::Currency, 150000.5),
        bind("MQ", Form::Double, 80.1),
        bind("NR_LOCALI", Form::Integer, qint64(2)),
        bind("NR_SERVIZI", Form::Integer, qint64(4)),
        bind("NR_CAMERE", Form::Integer, 2),
        bind("LOCALITA", Form::Text, QStringLiteral("Centro")),
        bind("BOX_AUTO", Form::Text, QStringLiteral("box singolo")),
        bind("CONDIZIONI", Form::Text, QStringLiteral(" buono")),
    };
    EXPECT_EQ(s.binds, binds);
}

TEST(MatchQuery, ListingGarageGardenAndNoValues)
{
    struct Row {
        const char *garage;
        const char *garden;
        const char *terrace;
        QString boundGarage;
        QStringList lines;
    };
    const Row rows[] = {
        {"doppio",
         "nessuno",
         "N",
         QStringLiteral("box doppio"),
         {"and ((R.BOX_AUTO=:BOX_AUTO) or (R.BOX_AUTO=''))", "and ((R.TERRAZZO='N'))",
          "and ((R.GIARDINO='N'))"}},
        {"posto auto",
         "comune",
         "",
         QStringLiteral("posto auto"),
         {"and ((R.BOX_AUTO=:BOX_AUTO) or (R.BOX_AUTO=''))",
          "and ((R.GIARDINO='S') or (R.GIARDINO='N') or (R.SPAZIO_APERTO='S') or "
          "(SPAZIO_APERTO='N'))"}},
        {"singolo ",
         "Nessuno",
         "",
         QStringLiteral("singolo "),
         {"and ((R.BOX_AUTO=:BOX_AUTO) or (R.BOX_AUTO=''))",
          "and ((R.GIARDINO='S') or (R.GIARDINO='N') or (R.SPAZIO_APERTO='S') or "
          "(SPAZIO_APERTO='N'))"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.garage);
        ListingCriteria l = listingIn(1001);
        l.garage = QString::fromUtf8(r.garage);
        l.garden = QString::fromUtf8(r.garden);
        l.terrace = QString::fromUtf8(r.terrace);
        const MatchStatement s = ListingMatchQuery::build(l);
        EXPECT_EQ(s.lines.mid(1), r.lines);
        EXPECT_EQ(s.binds.last(), bind("BOX_AUTO", Form::Text, r.boundGarage));
    }
}

TEST(MatchQuery, StoredRequestWishingNothing)
{
    RequestCriteria r;
    r.id = 42;
    r.priceMin = 0;
    r.condition = QString();
    r.locality = QStringLiteral("   ");
    r.garage = QStringLiteral("singolo");
    r.balcony = QStringLiteral("N");
    const MatchStatement s = RequestMatchQuery::build(r);
    EXPECT_EQ(s.lines, (QStringList{kRequestHead, "order by PREZZO"}));
    EXPECT_EQ(s.binds, QList<MatchStatement::Bind>{bind("ID_RICHIESTA", Form::Integer, 42)});
}

TEST(MatchQuery, StoredRequestWishingEverything)
{
    RequestCriteria r;
    r.id = 7;
    r.priceMin = 100000;
    r.priceMax = 200000.25;
    r.areaMin = 80.1;
    r.areaMax = 120;
    r.roomsMin = 2;
    r.roomsMax = 4;
    r.bathroomsMin = 1;
    r.bathroomsMax = 2;
    r.bedroomsMin = 1;
    r.bedroomsMax = 3;
    r.locality = QStringLiteral(" Città ");
    r.garage = QStringLiteral("posto auto");
    r.balcony = r.terrace = r.garden = r.openSpace = r.cellar = r.lift = r.airConditioning =
        QStringLiteral("S");
    r.condition = QStringLiteral("buono ");
    const MatchStatement s = RequestMatchQuery::build(r);
    const QStringList expected = {
        kRequestHead,
        "and ((PREZZO>=:PREZZO_MIN) or (PREZZO=0) or (PREZZO is null))",
        "and ((PREZZO<=:PREZZO_MAX) or (PREZZO=0) or (PREZZO is null))",
        "and ((MQ>=:MQ_MIN) or (MQ=0) or (MQ is null))",
        "and ((MQ<=:MQ_MAX) or (MQ=0) or (MQ is null))",
        "and ((NR_LOCALI>=:NR_LOCALI_MIN) or (NR_LOCALI=0) or (NR_LOCALI is null))",
        "and ((NR_LOCALI<=:NR_LOCALI_MAX) or (NR_LOCALI=0) or (NR_LOCALI is null))",
        "and ((NR_SERVIZI>=:NR_SERVIZI_MIN) or (NR_SERVIZI=0) or (NR_SERVIZI is null))",
        "and ((NR_SERVIZI<=:NR_SERVIZI_MAX) or (NR_SERVIZI=0) or (NR_SERVIZI is null))",
        "and ((NR_CAMERE>=:NR_CAMERE_MIN) or (NR_CAMERE=0) or (NR_CAMERE is null))",
        "and ((NR_CAMERE<=:NR_CAMERE_MAX) or (NR_CAMERE=0) or (NR_CAMERE is null))",
        "and ((LOCALITA=:LOCALITA) or (LOCALITA='') or (LOCALITA is null))",
        "and ((BOX_AUTO='singolo') or (BOX_AUTO='doppio') or (BOX_AUTO='posto auto') or "
        "(BOX_AUTO=''))",
        "and ((BALCONE='S') or (BALCONE is null))",
        "and ((TERRAZZO='S') or (TERRAZZO is null))",
        "and ((GIARDINO='privato') or (GIARDINO='comune') or (GIARDINO=''))",
        "and ((TERRAZZO='S') or (TERRAZZO is null) or (GIARDINO='privato') or "
        "(GIARDINO='comune') or (GIARDINO=''))",
        "and ((CANTINA='S') or (CANTINA is null))",
        "and ((CONDIZIONI=:CONDIZIONI) or (CONDIZIONI is null))",
        "and ((ASCENSORE='S') or (ASCENSORE is null))",
        "and ((CONDIZIONATORE='S') or (CONDIZIONATORE is null))",
        "order by PREZZO",
    };
    EXPECT_EQ(s.lines, expected);
    const QList<MatchStatement::Bind> binds = {
        bind("ID_RICHIESTA", Form::Integer, 7),
        bind("PREZZO_MIN", Form::Currency, 100000.0),
        bind("PREZZO_MAX", Form::Currency, 200000.25),
        bind("MQ_MIN", Form::Double, 80.1),
        bind("MQ_MAX", Form::Double, 120.0),
        bind("NR_LOCALI_MIN", Form::Integer, 2),
        bind("NR_LOCALI_MAX", Form::Integer, 4),
        bind("NR_SERVIZI_MIN", Form::Integer, 1),
        bind("NR_SERVIZI_MAX", Form::Integer, 2),
        bind("NR_CAMERE_MIN", Form::Integer, 1),
        bind("NR_CAMERE_MAX", Form::Integer, 3),
        bind("LOCALITA", Form::Text, QStringLiteral("Città")),
        bind("CONDIZIONI", Form::Text, QStringLiteral("buono ")),
    };
    EXPECT_EQ(s.binds, binds);
}

TEST(MatchQuery, GivenListsBindEveryIdInTheQuickSearchOrder)
{
    RequestCriteria r;
    r.townIds = {28001, 1001};
    r.propertyTypeIds = {1};
    r.listingTypeIds = {1, 2};
    r.balcony = r.terrace = QStringLiteral("S");
    r.garage = QStringLiteral("box doppio");
    const MatchStatement s = RequestMatchQuery::build(r, RequestMatchQuery::Lists::Given);
    const QStringList expected = {
        "select distinct ID_ANNUNCIO_IMMOBILE from ANNUNCI_IMMOBILI where ELIMINATO='N' ",
        "and ID_COMUNE in (:COMUNE_1,:COMUNE_2)",
        "and ID_TIPOLOGIA_IMMOBILE in (:TIP_IMMOBILE_1)",
        "and ID_TIPOLOGIA_ANNUNCIO in (:TIP_ANNUNCIO_1,:TIP_ANNUNCIO_2)",
        "and ((BOX_AUTO='doppio') or (BOX_AUTO=''))",
        "and ((TERRAZZO='S') or (TERRAZZO is null))",
        "and ((BALCONE='S') or (BALCONE is null))",
        "order by PREZZO",
    };
    EXPECT_EQ(s.lines, expected);
    EXPECT_EQ(s.binds.first(), bind("COMUNE_1", Form::Integer, 28001));
    EXPECT_EQ(s.binds.size(), 5);

    // More towns than the engine takes in one list, and an empty list.
    for (int i = 0; i < 1100; ++i)
        r.townIds.append(300000 + i);
    r.listingTypeIds.clear();
    const MatchStatement big = RequestMatchQuery::build(r, RequestMatchQuery::Lists::Given);
    EXPECT_TRUE(big.lines[1].startsWith(QStringLiteral("and (ID_COMUNE in (:COMUNE_1,")));
    EXPECT_TRUE(big.lines[1].contains(QStringLiteral(") or ID_COMUNE in (:COMUNE_1001,")));
    EXPECT_TRUE(big.lines[1].endsWith(QStringLiteral(":COMUNE_1102))")));
    EXPECT_EQ(big.lines[3], QStringLiteral("and 0=1"));
}
