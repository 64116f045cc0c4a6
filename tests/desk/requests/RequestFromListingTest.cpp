// The client and request made from a listing appointment: the rules that turn a listing into
// a request it matches, and the form offscreen on a real database (new and picked clients,
// the duplicate checks, the single transaction, the calls after the save).
#include "desk/clients/TFormMostraClientiSimili.h"
#include "desk/common/OpenChildForm.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/requests/ListingForRequest.h"
#include "desk/requests/TFormNuovaRichiestaDaApptsuAnnuncio.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using desk::common::Reply;
using desk::requests::ListingForRequest;
using desk::requests::RequestFromListing;
using desk::requests::RequestRecord;
using desk::requests::TFormNuovaRichiestaDaApptsuAnnuncio;
using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;

TEST(RequestFromListingTest, BoundsHoldTheListingAndWishesAskOnlyForWhatItHas)
{
    ListingForRequest l;
    l.price = 149999.5;
    l.area = 80.4;
    l.rooms = 3.5;
    l.bathrooms = 2;
    l.bedrooms = 2;
    l.balcony = QStringLiteral("S");
    l.terrace = QStringLiteral("N");
    l.cellar = QString();
    l.lift = QStringLiteral("X");
    l.airConditioning = QStringLiteral("S");
    l.condition = QStringLiteral("buono");
    l.locality = QStringLiteral(" CENTRO ");
    l.reference = QStringLiteral("RIF-9");
    // Turns the listing into request values whose bounds take the listing in and whose wishes ask
    // only for what it offers.
    const auto v = RequestFromListing::values(l);
    // The price keeps the listing's exact value as both bounds, 149999.5 to 149999.5, with no
    // rounding.
    EXPECT_EQ(v.priceMin, 149999.5);
    EXPECT_EQ(v.priceMax, 149999.5);
    // Area and rooms take the whole numbers around the value: 80.4 gives 80 to 81 and 3.5 gives 3
    // to 4. A whole value such as 2 bathrooms gives 2 to 2.
    EXPECT_EQ(v.areaMin, 80);
    EXPECT_EQ(v.areaMax, 81);
    EXPECT_EQ(v.roomsMin, 3);
    EXPECT_EQ(v.roomsMax, 4);
    EXPECT_EQ(v.bathroomsMin, 2);
    EXPECT_EQ(v.bathroomsMax, 2);
    EXPECT_EQ(v.bedroomsMin, 2);
    EXPECT_EQ(v.bedroomsMax, 2);
    // Only the listing's "S" becomes a wish. "N", an empty value and the unknown "X" all give "N",
    // and openSpace, never set on l, stays "N".
    EXPECT_EQ(RequestRecord::flag(v.balcony), QStringLiteral("S"));
    EXPECT_EQ(RequestRecord::flag(v.terrace), QStringLiteral("N"));
    EXPECT_EQ(RequestRecord::flag(v.cellar), QStringLiteral("N"));
    EXPECT_EQ(RequestRecord::flag(v.lift), QStringLiteral("N"));
    EXPECT_EQ(RequestRecord::flag(v.airConditioning), QStringLiteral("S"));
    EXPECT_EQ(RequestRecord::flag(v.openSpace), QStringLiteral("N"));
    EXPECT_EQ(v.condition, QStringLiteral("buono"));
    // The locality loses its surrounding spaces. The source is a fixed text, and the note carries
    // the listing's reference.
    EXPECT_EQ(v.locality, QStringLiteral("CENTRO"));
    EXPECT_EQ(v.source, QStringLiteral("Richiesta Automatica da Annuncio"));
    EXPECT_EQ(v.note,
              QStringLiteral("Richiesta inserita automaticamente da Annuncio con rif. RIF-9"));
}

TEST(RequestFromListingTest, GarageAndGardenMapping)
{
    struct Case {
        const char *garage, *wish, *garden, *gardenWish;
    };
    // For the garage, "singolo" and "doppio" become the box wishes, "posto auto" is kept as it is,
    // and "nessuno" or empty gives an empty wish. For the garden, "privato" or "comune" gives "S",
    // while "nessuno" or empty gives "N".
    const Case cases[] = {
        {"", "", "", "N"},
        {"nessuno", "", "nessuno", "N"},
        {"singolo", "box singolo", "privato", "S"},
        {"doppio", "box doppio", "comune", "S"},
        {"posto auto", "posto auto", "", "N"},
    };
    for (const Case &c : cases) {
        ListingForRequest l;
        l.garage = QString::fromUtf8(c.garage);
        l.garden = QString::fromUtf8(c.garden);
        const auto v = RequestFromListing::values(l);
        // The streamed value names the failing row, since the loop runs every case under one test.
        EXPECT_EQ(v.garage, QString::fromUtf8(c.wish)) << c.garage;
        EXPECT_EQ(RequestRecord::flag(v.garden), QString::fromUtf8(c.gardenWish)) << c.garden;
    }
}

TEST(RequestFromListingTest, NumbersShowWholeWithThousandsAndZeroEmpty)
{
    // Shown numbers are rounded to whole values with a dot between thousands, so 149999.5 becomes
    // 150.000 and 80.4 becomes 80. Zero shows as an empty text rather than "0".
    EXPECT_EQ(RequestFromListing::displayNumber(149999.5), QStringLiteral("150.000"));
    EXPECT_EQ(RequestFromListing::displayNumber(80.4), QStringLiteral("80"));
    EXPECT_EQ(RequestFromListing::displayNumber(0), QString());
    // Only features the listing has are named, joined with a comma and a space. A garden counts
    // with a value such as "privato".
    ListingForRequest l;
    l.balcony = QStringLiteral("S");
    l.garden = QStringLiteral("privato");
    l.lift = QStringLiteral("S");
    EXPECT_EQ(RequestFromListing::otherFeatures(l), QStringLiteral("Balcone, Giardino, Ascensore"));
}

// Runs the form offscreen against a real test database. Main window commands are recorded by the
// services, and the form's questions are answered by a scripted prompter.
class RequestFromListingFormTest : public ::testing::Test {
protected:
    tests::TestDatabase m_db;
    tests::TestMainWindowServices m_services{m_db.db()};
    tests::ScriptedPrompter m_prompter;
    // Members are built in declaration order. m_db must come first because client() and listing()
    // write to it, and m_owner must come before m_listing because the listing row names the owner
    // as its client.
    int m_owner = client(QStringLiteral("PROPRIETARIO SRL"), QStringLiteral("055 100 200"),
                         QStringLiteral("owner@example.invalid"));
    int m_listing = listing();
    // The requests given to the appointment being prepared.
    QList<int> requestsSet()
    {
        return m_services.recordedCommands().firstIdsOf(QStringLiteral("setAppointmentRequest"));
    }

    int client(const QString &name, const QString &phone, const QString &email)
    {
        Transaction t(m_db.db());
        const int id = int(platform::db::generatorValue(t, QStringLiteral("GEN_CLIENTI_ID")));
        platform::db::executeStatement(
            t,
            QStringLiteral("insert into CLIENTI (ID_CLIENTE,DESCR,TELEFONO1,EMAIL) "
                           "values (?,?,?,?)"),
            {id, name, phone, email});
        t.commit();
        return id;
    }
    int listing()
    {
        Transaction t(m_db.db());
        const int id =
            int(platform::db::generatorValue(t, QStringLiteral("GEN_ANNUNCI_IMMOBILI_ID")));
        // Fractional price 185000.5, area 92.6 and rooms 3.5 exercise both the display rounding
        // and the bounds. The empty CANTINA and the "N" flags show which features do not become
        // wishes.
        platform::db::executeStatement(
            t,
            QStringLiteral(
                "insert into ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE,ID_CLIENTE,ID_COMUNE,"
                "ID_TIPOLOGIA_IMMOBILE,ID_TIPOLOGIA_ANNUNCIO,RIFERIMENTO,ELIMINATO,PREZZO,MQ,"
                "NR_LOCALI,NR_SERVIZI,NR_CAMERE,BOX_AUTO,BALCONE,TERRAZZO,CANTINA,GIARDINO,"
                "CONDIZIONI,ASCENSORE,CONDIZIONATORE,LOCALITA) values (?,?,28001,4,1,'RIF-9',"
                "'N',185000.5,92.6,3.5,2,2,'singolo','S','N','','privato','buono','S','N',"
                "'CENTRO')"),
            {id, m_owner});
        t.commit();
        return id;
    }
    // Reads the first column of the first row in its own read-only transaction, separate from any
    // transaction the form uses.
    int count(const QString &sql)
    {
        Transaction t(m_db.db(), TransactionMode::ReadOnly);
        Query q(t, sql);
        q.execute();
        q.next();
        const int n = q.asInt(0);
        q.close();
        t.commit();
        return n;
    }
    TFormNuovaRichiestaDaApptsuAnnuncio *open()
    {
        // Every test loads the fixture's listing right after creating the form, before any other
        // call on it.
        auto *form = desk::common::openChildForm<TFormNuovaRichiestaDaApptsuAnnuncio>();
        form->loadListingForRequest(m_listing);
        return form;
    }
    template <typename W> static W *child(QWidget *form, const char *name)
    {
        return form->findChild<W *>(QLatin1String(name));
    }
    // setText alone does not emit textEdited, which Qt sends only for user edits. The signal is
    // emitted by hand because the form reacts to it; for example, an edit after a pick resets
    // chosenClientId to 0.
    static void type(QWidget *form, const char *name, const QString &text)
    {
        auto *edit = child<QLineEdit>(form, name);
        edit->setText(text);
        emit edit->textEdited(text);
    }
};

TEST_F(RequestFromListingFormTest, ShowsTheListing)
{
    auto *form = open();
    // 185000.5 shows as 185.001 and 92.6 as 93. The garage shows the listing's own word, not the
    // request wish "box singolo".
    EXPECT_EQ(child<QLineEdit>(form, "EditPrezzo")->text(), QStringLiteral("185.001"));
    EXPECT_EQ(child<QLineEdit>(form, "EditMQ")->text(), QStringLiteral("93"));
    EXPECT_EQ(child<QLineEdit>(form, "EditBoxAuto")->text(), QStringLiteral("singolo"));
    EXPECT_EQ(child<QLineEdit>(form, "EditLocalita")->text(), QStringLiteral("CENTRO"));
    EXPECT_EQ(child<QPlainTextEdit>(form, "EditAltreCaratteristiche")->toPlainText(),
              QStringLiteral("Balcone, Giardino, Ascensore"));
}

// The request used to take rounded bounds and the listing's blank wishes, and then did not
// match the listing it was made from.
TEST_F(RequestFromListingFormTest, NewClientAndRequestMatchTheListingBothWays)
{
    // A QPointer lets the test see the form being deleted after the save without keeping a
    // dangling pointer.
    QPointer<TFormNuovaRichiestaDaApptsuAnnuncio> form = open();
    type(form, "EditDESCR", QStringLiteral("VERDI LUCA"));
    type(form, "EditTELEFONO1", QStringLiteral("333 444 555"));
    // The Yes answers the question the form asks during confirm().
    m_prompter.queueReply(Reply::Yes);
    ASSERT_TRUE(form->confirm());
    const int requestId = form->newRequestId();
    ASSERT_NE(requestId, 0);
    // The new request is handed to the appointment exactly once.
    EXPECT_EQ(requestsSet(), QList<int>{requestId});
    // Runs the pending deletions, so the form closed by the save is actually destroyed and the
    // QPointer becomes null.
    tests::TestMainWindowServices::processDeletions();
    EXPECT_TRUE(form.isNull()) << "the form closes after the save";

    // The new client is stored with the typed name and phone, as not an owner and with TEL_X_SMS
    // 0.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CLIENTI where DESCR='VERDI LUCA' and "
                                   "TELEFONO1='333 444 555' and PROPRIETARIO='N' and "
                                   "TEL_X_SMS=0")),
              1);
    // The bounds are the exact price and the whole numbers around 92.6 and 3.5. The garage is
    // stored as the wish "box singolo", the private garden as "S", and the listing's empty cellar
    // as "N".
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE where PREZZO_MIN=185000.5 and "
                                   "PREZZO_MAX=185000.5 and MQ_MIN=92 and MQ_MAX=93 and "
                                   "NR_LOCALI_MIN=3 and NR_LOCALI_MAX=4 and "
                                   "BOX_AUTO='box singolo' and GIARDINO='S' and "
                                   "SPAZIO_APERTO='N' and CANTINA='N'")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE_COMUNI where ID_COMUNE=28001")),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE_TIP_ANNUNCI")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE_TIP_IMMOBILI where "
                                   "ID_TIP_IMMOBILE=4")),
              1);

    // The matching module loads listings and requests into memory tables. The listing must find
    // the new request, and the request the listing, each as the only match.
    desk::data::TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    module.memTableAnnunci().open();
    module.memTableRichieste().open();
    const auto &listings = module.memTableAnnunci();
    const auto &requests = module.memTableRichieste();
    EXPECT_EQ(listings.matchIds(listings.findRecord(m_listing)), QList<int>{requestId});
    EXPECT_EQ(requests.matchIds(requests.findRecord(requestId)), QList<int>{m_listing});
}

// Regression: a listing without a garage gave a request with a null BOX_AUTO, where the
// request editor stores '' for a garage not asked for.
TEST_F(RequestFromListingFormTest, ListingWithoutGarageGivesTheEditorsEmptyGarage)
{
    // Both "nessuno" and an empty garage are tried. Each round commits the listing change before
    // the form opens, so the form reads the new value.
    for (const char *garage : {"nessuno", ""}) {
        {
            Transaction t(m_db.db());
            platform::db::executeStatement(
                t,
                QStringLiteral("update ANNUNCI_IMMOBILI set BOX_AUTO=? where "
                               "ID_ANNUNCIO_IMMOBILE=?"),
                {QString::fromLatin1(garage), m_listing});
            t.commit();
        }
        QPointer<TFormNuovaRichiestaDaApptsuAnnuncio> form = open();
        // Choosing the existing owner means no new client has to be entered for this save.
        form->similarClientChosen(QStringLiteral("PROPRIETARIO SRL"), QStringLiteral("055 100 200"),
                                  QStringLiteral("owner@example.invalid"), m_owner);
        m_prompter.queueReply(Reply::Yes);
        ASSERT_TRUE(form->confirm());
        const int requestId = form->newRequestId();
        // Each round's form is destroyed before the next one is opened.
        tests::TestMainWindowServices::processDeletions();
        EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE where ID_RICHIESTA=%1 "
                                       "and BOX_AUTO=''")
                            .arg(requestId)),
                  1)
            << garage;
    }
}

TEST_F(RequestFromListingFormTest, NewClientNeedsAPhoneOrAnEmail)
{
    auto *form = open();
    // With nothing entered, the save is refused and the message asks for at least one of the
    // highlighted fields.
    EXPECT_FALSE(form->confirm());
    EXPECT_EQ(m_prompter.last().text,
              QStringLiteral("Inserire almeno uno fra i campi evidenziati in ROSSO"));
    type(form, "EditDESCR", QStringLiteral("VERDI LUCA"));
    // A name alone is still refused.
    EXPECT_FALSE(form->confirm());
    type(form, "EditEMAIL", QStringLiteral("verdi.example.invalid"));
    // An email the form does not accept is refused with its own message, even with a name given.
    EXPECT_FALSE(form->confirm());
    EXPECT_EQ(m_prompter.last().text, QStringLiteral("EMail non accettabile"));
    // Nothing was written: the only client is the fixture's owner.
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CLIENTI")), 1);
}

TEST_F(RequestFromListingFormTest, DuplicateOpensThePickerAndAPickedClientGetsTheRequest)
{
    auto *form = open();
    // The name "PROPRIETARIO" is taken as close to the owner's "PROPRIETARIO SRL". Confirm then
    // stops with a warning, opens the picker of similar clients and enables the button that shows
    // the duplicates.
    type(form, "EditDESCR", QStringLiteral("PROPRIETARIO"));
    type(form, "EditTELEFONO1", QStringLiteral("1"));
    EXPECT_FALSE(form->confirm());
    EXPECT_TRUE(m_prompter.last().text.startsWith(QStringLiteral("Esiste un altro cliente ")));
    EXPECT_NE(desk::common::findChildForm<desk::clients::TFormMostraClientiSimili>(), nullptr);
    EXPECT_TRUE(child<QPushButton>(form, "ButtonMostraDuplicati")->isEnabled());

    form->similarClientChosen(QStringLiteral("PROPRIETARIO SRL"), QStringLiteral("055 100 200"),
                              QStringLiteral("owner@example.invalid"), m_owner);
    EXPECT_EQ(form->chosenClientId(), m_owner);
    // A trailing space is still an edit, so chosenClientId goes back to 0 and the owner has to be
    // picked again before saving.
    type(form, "EditDESCR", QStringLiteral("PROPRIETARIO SRL "));
    EXPECT_EQ(form->chosenClientId(), 0) << "an edit goes back to a new client";
    form->similarClientChosen(QStringLiteral("PROPRIETARIO SRL"), QStringLiteral("055 100 200"),
                              QStringLiteral("owner@example.invalid"), m_owner);

    m_prompter.queueReply(Reply::Yes);
    // With the owner picked, no client is added and the request is stored under the owner's id.
    ASSERT_TRUE(form->confirm());
    EXPECT_EQ(count(QStringLiteral("select count(*) from CLIENTI")), 1);
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from RICHIESTE where ID_CLIENTE=%1").arg(m_owner)),
        1);
}

// A failure after the client's insert used to leave the client, and part of the request,
// pending: the whole save is one transaction now.
TEST_F(RequestFromListingFormTest, FailureAfterTheClientInsertLeavesNothing)
{
    {
        // The exception is committed first; the second transaction then creates the trigger that
        // raises it.
        Transaction t(m_db.db());
        platform::db::executeStatement(t, QStringLiteral("create exception E_PROVA 'prova'"));
        t.commit();
        Transaction u(m_db.db());
        // From here on, any insert into RICHIESTE_TIP_IMMOBILI raises E_PROVA, so the save fails
        // while it writes the request's property types.
        platform::db::executeStatement(
            u, QStringLiteral("create trigger T_PROVA for RICHIESTE_TIP_IMMOBILI before insert "
                              "as begin exception E_PROVA; end"));
        u.commit();
    }
    auto *form = open();
    type(form, "EditDESCR", QStringLiteral("VERDI LUCA"));
    type(form, "EditTELEFONO1", QStringLiteral("333 444 555"));
    m_prompter.queueReply(Reply::Yes);
    // The database error leaves confirm() as an exception. The counts that follow show the new
    // client and the request rows were rolled back together, while the form keeps the typed name
    // and stays on a new client.
    EXPECT_THROW(form->confirm(), std::exception);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CLIENTI")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE_COMUNI")), 0);
    EXPECT_EQ(form->chosenClientId(), 0);
    EXPECT_EQ(child<QLineEdit>(form, "EditDESCR")->text(), QStringLiteral("VERDI LUCA"));
    // No request is handed to the appointment when the save fails.
    EXPECT_TRUE(requestsSet().isEmpty());
}

} // namespace
