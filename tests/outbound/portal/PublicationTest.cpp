/*
 * Drives the publication form end to end against the fake exchange server. A run logs in, fetches
 * the portal's list, compares it with the local listings, deletes, sends the new and changed
 * listings with their photos, and records the result in the database. The test class opens the
 * form with the agency's credentials, queues the prompter's replies, and reads back the raw
 * commands and files the peer received. Other tests cover input refused before anything is sent,
 * server faults and cancellation, the remembered password, and the menu entries that open
 * publication and import.
 */
#include "tests/outbound/portal/PortalFixture.h"

#include "outbound/portal/PortalCommands.h"
#include "outbound/portal/TFormImportazioneAnnunci.h"
#include "outbound/portal/TFormInfoPubblicazione.h"
#include "outbound/portal/TFormPubblicazioneAnnunci.h"

#include "desk/common/FormStorage.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/StoredPassword.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

using desk::common::Reply;
using outbound::portal::TFormPubblicazioneAnnunci;

namespace {

// Equal to the DATA_AGGIORNAMENTO text that portalListing gives, so a local listing with this date
// is as new as its portal copy.
const QDateTime kPortalDate(QDate(2009, 3, 25), QTime(17, 45));

// A portal-side listing with no photos or videos, active unless `deleted` is "S".
QJsonObject portalListing(int id, const QString &reference, const QString &deleted = "N")
{
    return {{"ID_ANNUNCIO_IMMOBILE", id},
            {"RIFERIMENTO", reference},
            {"DATA_AGGIORNAMENTO", "25/03/2009 17:45:00"},
            {"NFOTO", 0},
            {"NVIDEO", 0},
            {"ELIMINATO", deleted}};
}

// The portal state: the default agency, the given listings, and next_listing_id 5000, which the
// first test expects as the ID_STORICO of the new listing.
QJsonObject portal(const QJsonArray &listings)
{
    return {{"agencies", QJsonArray{tests::PortalFixture::agency()}},
            {"listings", listings},
            {"next_listing_id", 5000}};
}

class PublicationTest : public tests::PortalFixture {
protected:
    // Opens the form and fills in the credentials the fake portal accepts; nothing is sent until
    // ButtonConfermaClick.
    TFormPubblicazioneAnnunci *open()
    {
        TFormPubblicazioneAnnunci *form = desk::common::openChildForm<TFormPubblicazioneAnnunci>();
        form->userEdit()->setText(QStringLiteral("rossi"));
        form->passwordEdit()->setText(QStringLiteral("segreta"));
        return form;
    }
    // Publishes with the agency confirmed; `more` answers the questions after it.
    QPointer<TFormPubblicazioneAnnunci> publish(const QList<Reply> &more = {})
    {
        // The first Yes answers the agency confirmation and the replies in `more` follow in order.
        // The QPointer turns null if the run deletes the form, which processDeletions makes
        // visible.
        QPointer<TFormPubblicazioneAnnunci> form = open();
        m_prompter->queueReply(Reply::Yes);
        for (Reply reply : more)
            m_prompter->queueReply(reply);
        form->ButtonConfermaClick();
        tests::TestMainWindowServices::processDeletions();
        return form;
    }
    QList<QByteArray> commandsNamed(const QByteArray &name) const
    {
        // The match is on name + '|', so one command name never matches a longer one that starts
        // with it.
        QList<QByteArray> out;
        for (const QByteArray &bytes : m_peer->commandBytes()) {
            if (bytes.startsWith(name + '|'))
                out << bytes;
        }
        return out;
    }
    const tests::ExchangePeer::SentFile *sentTo(const QString &prefix) const
    {
        // The list is kept in the mutable member so that the returned pointer stays valid until
        // the next call; it points at the first file whose server name starts with `prefix`.
        m_sent = m_peer->sentFiles();
        for (const auto &file : m_sent) {
            if (file.serverName.startsWith(prefix))
                return &file;
        }
        return nullptr;
    }
    mutable QList<tests::ExchangePeer::SentFile> m_sent;
};

TEST_F(PublicationTest, NewChangedAndDeletedListingsReachThePortal)
{
    // One second after the portal's date, so local listings with it count as changed here later.
    const QDateTime later = kPortalDate.addSecs(1);
    // No ID_STORICO, so this listing exists only locally and is sent as new. Its description,
    // price note and address hold markup, an ampersand and a non-ASCII letter, and these fix the
    // golden XML below.
    const int fresh = addListing(QStringLiteral("V-1"), 3, later,
                                 {{"DESCRIZIONE", QStringLiteral("<b>Bella</b> casa")},
                                  {"NOTE_PREZZO", QStringLiteral("A & B")},
                                  {"PREZZO", 1500.5},
                                  {"MQ", 80.0},
                                  {"INDIRIZZO", QStringLiteral("Via Città")}});
    // 700 × 350 is sent as 640 × 320 (350 × 640 / 700), which is checked below.
    addPhoto(fresh, writeJpeg(QStringLiteral("casa1.jpg"), 700, 350), QStringLiteral("Sala"));
    // Paired with portal listing 1234 and newer here, so it is sent as changed.
    const int changed = addListing(QStringLiteral("V-2"), 3, later, {{"ID_STORICO", 1234}});
    // Same date as portal listing 1400, so it is not sent.
    const int same = addListing(QStringLiteral("V-5"), 3, kPortalDate, {{"ID_STORICO", 1400}});
    // Priority 0 with portal listing 1300: the test expects 1300 to be deleted on the portal.
    // Portal listing 1350 is already deleted there and is left alone.
    addListing(QStringLiteral("V-3"), 0, later, {{"ID_STORICO", 1300}});
    startPeer(tests::ExchangeScript().portal(
        portal({portalListing(1234, "V-2"), portalListing(1300, "V-3"),
                portalListing(1350, "V-4", "S"), portalListing(1400, "V-5")})));

    // This Yes answers the deletion question.
    const auto form = publish({Reply::Yes});

    EXPECT_TRUE(form.isNull()) << "a complete run closes the form";
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Pubblicazione Annunci effettuata!"));
    // Prompt 0 is the agency confirmation. Prompt 1 counts one deletion (1300), one new listing
    // (V-1) and one changed listing (V-2), and its default reply is No.
    EXPECT_EQ(m_prompter->prompts()[1].text,
              QStringLiteral("La pubblicazione eliminerà da Vetrinova 1 annunci non più "
                             "pubblicabili (annunci nuovi da inviare: 1, modificati: 1).\r\r"
                             "Continuare?"));
    EXPECT_EQ(m_prompter->prompts()[1].defaultReply, Reply::No);
    const QList<QByteArray> bytes = m_peer->commandBytes();
    ASSERT_FALSE(bytes.isEmpty());
    // Command fields are separated by byte 0xA7 and each command ends in '|'.
    EXPECT_EQ(bytes[0], QByteArray("LoginAgenzia|rossi\xA7segreta|"));
    EXPECT_EQ(bytes[1], QByteArray("ElencoAnnunci|42\xA7"
                                   "1\xA7|"));
    // Only 1300 is deleted; 1350 was already deleted on the portal and gets no command.
    EXPECT_EQ(commandsNamed("EliminaAnnuncio"),
              QList<QByteArray>{QByteArray("EliminaAnnuncio|42\xA7"
                                           "1300\xA7|")});
    const QList<QByteArray> updates = commandsNamed("AggiornamentoAnnuncio");
    ASSERT_EQ(updates.size(), 2);
    QStringList xmlNames;
    for (const QByteArray &update : updates)
        xmlNames << QString::fromLatin1(update).section(QChar(0xA7), 2, 2);
    EXPECT_TRUE(
        updates.contains("AggiornamentoAnnuncio|42\xA7\xA7" + xmlNames[0].toLatin1() + "\xA7|") ||
        updates.contains("AggiornamentoAnnuncio|42\xA7\xA7" + xmlNames[1].toLatin1() + "\xA7|"))
        << "the new listing goes without a portal id";
    // Exactly one update carries portal id 1234, the changed listing.
    EXPECT_EQ(std::count_if(updates.begin(), updates.end(),
                            [](const QByteArray &b) {
                                return b.startsWith("AggiornamentoAnnuncio|42\xA7"
                                                    "1234\xA7");
                            }),
              1);

    // Files for the new listing go under the agency id padded to four digits and folder 00000000,
    // with backslash separators.
    const auto *photo = sentTo(QStringLiteral("0042\\00000000\\casa1.jpg"));
    ASSERT_NE(photo, nullptr);
    const QImage sentPhoto = QImage::fromData(photo->content, "JPEG");
    EXPECT_EQ(sentPhoto.size(), QSize(640, 320));
    // Any file under the new listing's folder is accepted here; the loop below picks the .xml one,
    // since the photo shares the prefix.
    const auto *xml = sentTo(QStringLiteral("0042\\00000000\\"));
    ASSERT_NE(xml, nullptr);
    m_sent = m_peer->sentFiles();
    QByteArray newXml;
    for (const auto &file : m_sent) {
        if (file.serverName.startsWith(QStringLiteral("0042\\00000000\\")) &&
            file.serverName.endsWith(QStringLiteral(".xml")))
            newXml = file.content;
    }
    // On a mismatch the sent XML is printed.
    EXPECT_EQ(newXml, tests::readFile(tests::sourcePath(
                          QStringLiteral("tests/outbound/portal/golden/new_listing.xml"))))
        << newXml.constData();

    const QVariantMap published = row(QStringLiteral("select ESPORTATO, ID_STORICO from "
                                                     "ANNUNCI_IMMOBILI where "
                                                     "ID_ANNUNCIO_IMMOBILE=?"),
                                      {fresh});
    EXPECT_EQ(published.value("ESPORTATO").toString(), QStringLiteral("S"));
    // The new listing takes the portal's next_listing_id as its ID_STORICO.
    EXPECT_EQ(published.value("ID_STORICO").toInt(), 5000);
    EXPECT_EQ(value(QStringLiteral("select ESPORTATO from ANNUNCI_IMMOBILI where "
                                   "ID_ANNUNCIO_IMMOBILE=?"),
                    {changed})
                  .toString(),
              QStringLiteral("S"));
    EXPECT_EQ(value(QStringLiteral("select ESPORTATO from ANNUNCI_IMMOBILI where "
                                   "ID_ANNUNCIO_IMMOBILE=?"),
                    {same})
                  .toString(),
              QStringLiteral("N"))
        << "a listing the portal has as it is is not sent";
    // Four rows with STATO 3, as many as the listings in the portal's list.
    EXPECT_EQ(count(QStringLiteral("select count(*) from IMPORTAZIONE_ANNUNCI where STATO=3")), 4);
    const QJsonArray listings = m_peer->portalState().value("listings").toArray();
    for (const QJsonValue &listing : listings) {
        // The peer's own state shows 1300 marked deleted.
        if (listing["ID_ANNUNCIO_IMMOBILE"].toInt() == 1300) {
            EXPECT_EQ(listing["ELIMINATO"].toString(), QStringLiteral("S"));
        }
    }
}

// Before: a listing the portal did not take was marked as published all the same, and never
// sent again.
TEST_F(PublicationTest, AFailedUpdateLeavesTheListingUnpublished)
{
    // A local-only listing, and the connection is closed on the first update command.
    const int id = addListing(QStringLiteral("V-1"), 3, kPortalDate);
    startPeer(tests::ExchangeScript()
                  .portal(portal({}))
                  .faultOn(QStringLiteral("AggiornamentoAnnuncio"), 1, QStringLiteral("close")));

    // The second Yes answers the question asked after the failed update.
    publish({Reply::Yes});

    EXPECT_EQ(m_prompter->prompts()[1].text,
              QStringLiteral("Impossibile aggiornare un Annuncio. Continuare?"));
    const QVariantMap listing = row(QStringLiteral("select ESPORTATO, ID_STORICO from "
                                                   "ANNUNCI_IMMOBILI where "
                                                   "ID_ANNUNCIO_IMMOBILE=?"),
                                    {id});
    // Still unexported and with no portal id, so the next run sends it again.
    EXPECT_EQ(listing.value("ESPORTATO").toString(), QStringLiteral("N"));
    EXPECT_TRUE(listing.value("ID_STORICO").isNull());
}

// Before: a list that had lost the agency's listings deleted them all on the portal at once.
TEST_F(PublicationTest, NoToTheDeletionQuestionDeletesNothing)
{
    // No local listings, so both portal listings would be deleted; the No refuses that.
    startPeer(tests::ExchangeScript().portal(
        portal({portalListing(1300, "V-3"), portalListing(1301, "V-4")})));

    const auto form = publish({Reply::No});

    EXPECT_FALSE(form.isNull()) << "the form stays open";
    EXPECT_EQ(m_prompter->last().text,
              QStringLiteral("La pubblicazione eliminerà da Vetrinova 2 annunci non più "
                             "pubblicabili (annunci nuovi da inviare: 0, modificati: 0).\r\r"
                             "Continuare?"));
    EXPECT_FALSE(commandNames().contains(QStringLiteral("EliminaAnnuncio")));
    // The confirm button is enabled again for another try.
    EXPECT_TRUE(form->confirmButton()->isEnabled());
}

// Before: listings without a reference, or sharing one, were paired with the wrong portal
// listing (or all with the same one).
TEST_F(PublicationTest, EmptyAndSharedReferencesAreRefusedBeforeAnyExchange)
{
    // An empty reference; two references equal once trimmed and case-folded, where both are
    // refused; and a reference containing '|'. `refused` is the number of "annuncio n." lines
    // expected in the message.
    const struct {
        QStringList references;
        int refused;
    } cases[] = {{{QStringLiteral("")}, 1},
                 {{QStringLiteral("V-1"), QStringLiteral(" v-1 ")}, 2},
                 {{QStringLiteral("V|1")}, 1}};
    for (const auto &c : cases) {
        {
            // Every listing is removed so that each case starts from its own references only.
            platform::db::Transaction t(m_db.db());
            platform::db::executeStatement(t, QStringLiteral("delete from ANNUNCI_IMMOBILI"));
            t.commit();
        }
        for (const QString &reference : c.references)
            addListing(reference, 3, kPortalDate);
        // A new peer for each case, so commandCount covers this case alone.
        startPeer(tests::ExchangeScript().portal(portal({})));
        TFormPubblicazioneAnnunci *form = open();
        form->ButtonConfermaClick();
        const QString text = m_prompter->last().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Vetrinova distingue gli annunci dal "
                                                   "riferimento")))
            << qPrintable(text);
        EXPECT_EQ(text.count(QStringLiteral("\r- annuncio n.")), c.refused) << qPrintable(text);
        // The refusal comes before login, so no command reaches the server.
        EXPECT_EQ(m_peer->commandCount(), 0);
    }
}

// Before: "|" in the user name shifted the fields the server read.
TEST_F(PublicationTest, ALoginThatWouldShiftTheCommandIsRefusedUnsent)
{
    startPeer(tests::ExchangeScript().portal(portal({})));
    // '|', byte 0xA7, a newline, and characters outside Latin-1 each give an error before anything
    // is sent.
    for (const QString &user : {QStringLiteral("ros|si"), QStringLiteral("ros\u00A7si"),
                                QStringLiteral("ros\nsi"), QStringLiteral("ros\u20ACsi\u4E2D")}) {
        TFormPubblicazioneAnnunci *form = open();
        form->userEdit()->setText(user);
        form->ButtonConfermaClick();
        EXPECT_EQ(m_prompter->last().icon, desk::common::MessageIcon::Error);
    }
    EXPECT_EQ(m_peer->commandCount(), 0);
}

TEST_F(PublicationTest, ARememberedPasswordIsStoredScrambledAndUncheckingDeletesIt)
{
    startPeer(tests::ExchangeScript().portal(portal({})));
    const QString key = QStringLiteral("FormPubblicazioneAnnunci/Pwd");
    {
        TFormPubblicazioneAnnunci *form = open();
        // The box is checked before the run; the Yes answers the agency confirmation and the
        // password is stored.
        form->rememberPassword()->setChecked(true);
        m_prompter->queueReply(Reply::Yes);
        form->ButtonConfermaClick();
        tests::TestMainWindowServices::processDeletions();
    }
    const QString stored = desk::common::FormStorage::openSettings()->value(key).toString();
    // The stored text is not the plain password, yet fromStoredPassword restores it.
    EXPECT_NE(stored, QStringLiteral("segreta"));
    EXPECT_EQ(desk::common::fromStoredPassword(stored), QStringLiteral("segreta"));

    // A form opened again restores both the box and the password from the settings; unchecking the
    // box removes the key at once.
    TFormPubblicazioneAnnunci *form = desk::common::openChildForm<TFormPubblicazioneAnnunci>();
    EXPECT_TRUE(form->rememberPassword()->isChecked());
    EXPECT_EQ(form->passwordEdit()->text(), QStringLiteral("segreta"));
    form->rememberPassword()->setChecked(false);
    EXPECT_FALSE(desk::common::FormStorage::openSettings()->contains(key));
}

TEST_F(PublicationTest, MoreListingsThanTheContractAllowsAreRefused)
{
    // Three listings against an agency maximum of 2.
    for (int i = 0; i < 3; ++i)
        addListing(QStringLiteral("V-%1").arg(i), 3, kPortalDate);
    QJsonObject p = portal({});
    p["agencies"] = QJsonArray{agency(QStringLiteral("S"), 2)};
    startPeer(tests::ExchangeScript().portal(p));
    publish();
    EXPECT_TRUE(m_prompter->last().text.startsWith(
        QStringLiteral("Il Numero degli Annunci da pubblicare supera il massimo contrattuale")));
    // The limit is checked after login and before the list is asked for, so only the login is
    // sent.
    EXPECT_EQ(commandNames(), QStringList{QStringLiteral("LoginAgenzia")});
}

// Before: the window could be closed, or the run started again, while it exchanged.
TEST_F(PublicationTest, ARunningPublicationCanNeitherBeClosedNorStartedAgain)
{
    // The list reply is held back 2 s, so the run is still exchanging when the timer fires at 500
    // ms.
    startPeer(tests::ExchangeScript()
                  .portal(portal({}))
                  .faultOn(QStringLiteral("ElencoAnnunci"), 1, QStringLiteral("delay"),
                           {{"seconds", 2}}));
    QPointer<TFormPubblicazioneAnnunci> form = open();
    bool tried = false;
    bool busy = false;
    // The timer fires inside the exchange's event loop. Closing and confirming again must both be
    // ignored while the run is busy.
    QTimer::singleShot(500, [&] {
        tried = true;
        busy = form->isBusy();
        form->close();
        form->ButtonConfermaClick();
    });
    m_prompter->queueReply(Reply::Yes);
    form->ButtonConfermaClick();
    tests::TestMainWindowServices::processDeletions();

    ASSERT_TRUE(tried);
    EXPECT_TRUE(busy);
    // The run went on to its end and closed the form itself, and only one login was sent.
    EXPECT_TRUE(form.isNull()) << "the run ended and closed the form";
    EXPECT_EQ(commandNames().count(QStringLiteral("LoginAgenzia")), 1);
    EXPECT_EQ(m_prompter->last().text, QStringLiteral("Pubblicazione Annunci effettuata!"));
}

// Before: a damaged list emptied IMPORTAZIONE_ANNUNCI and the run went on with nothing.
TEST_F(PublicationTest, ADamagedListIsRefusedAndTheStoredOneKept)
{
    {
        // A stored list row, to show that a damaged download does not replace it.
        platform::db::Transaction t(m_db.db());
        platform::db::executeStatement(
            t, QStringLiteral("insert into IMPORTAZIONE_ANNUNCI(ID_ANNUNCIO_IMMOBILE,RIFERIMENTO,"
                              "N_FOTO,STATO) values (77,'V-77',0,3)"));
        t.commit();
    }
    const QString damaged = m_files.file(QStringLiteral("elenco.csv"));
    // "abc" cannot be read as a listing id.
    tests::writeFile(damaged, "ID_ANNUNCIO_IMMOBILE,RIFERIMENTO\r\nabc,\"V-1\"\r\n");
    // The list reply names a file that the peer serves from the damaged copy.
    startPeer(tests::ExchangeScript()
                  .portal(portal({}))
                  .reply(QStringLiteral("ElencoAnnunci"), {"0|elenco.csv"})
                  .file(QStringLiteral("elenco.csv"), damaged));

    const auto form = publish();

    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(m_prompter->last().text.startsWith(
        QStringLiteral("Impossibile scaricare l'Elenco degli Annunci dal Server di Zelk")));
    // Row 77 is still there and no listing was sent.
    EXPECT_EQ(count(QStringLiteral("select count(*) from IMPORTAZIONE_ANNUNCI where "
                                   "ID_ANNUNCIO_IMMOBILE=77")),
              1);
    EXPECT_FALSE(commandNames().contains(QStringLiteral("AggiornamentoAnnuncio")));
}

TEST_F(PublicationTest, TheMenuShowsTheInformationUntilItIsTurnedOff)
{
    using outbound::portal::PortalCommands;
    // The settings key that records whether the information dialog is shown.
    const QString key = QString::fromLatin1(PortalCommands::kShowInfoValue);
    // Annulla: nothing opens, nothing is kept.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    PortalCommands::openPublication(nullptr);
    EXPECT_EQ(desk::common::findChildForm<TFormPubblicazioneAnnunci>(), nullptr);
    EXPECT_FALSE(desk::common::FormStorage::openSettings()->contains(key));
    // A rejected dialog triggers no update check.
    EXPECT_TRUE(m_services->calls().isEmpty());

    // Conferma with the box unchecked: the update check, the form, and no dialog next time.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<outbound::portal::TFormInfoPubblicazione *>(
            QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->showNextTimeBox()->setChecked(false);
        dialog->accept();
    });
    PortalCommands::openPublication(nullptr);
    EXPECT_NE(desk::common::findChildForm<TFormPubblicazioneAnnunci>(), nullptr);
    // The update check runs once, before the form opens.
    EXPECT_EQ(m_services->calls(), QStringList{QStringLiteral("checkForUpdates")});
    EXPECT_FALSE(desk::common::FormStorage::openSettings()->value(key).toBool());

    desk::common::findChildForm<TFormPubblicazioneAnnunci>()->close();
    tests::TestMainWindowServices::processDeletions();
    PortalCommands::openPublication(nullptr); // no dialog: it would block here
    EXPECT_NE(desk::common::findChildForm<TFormPubblicazioneAnnunci>(), nullptr);
}

TEST_F(PublicationTest, TheImportItemAsksFirstAndChecksForUpdates)
{
    using outbound::portal::PortalCommands;
    using outbound::portal::TFormImportazioneAnnunci;
    // Cancel on the notice opens nothing.
    m_prompter->queueReply(Reply::Cancel);
    PortalCommands::openImport(nullptr);
    EXPECT_EQ(desk::common::findChildForm<TFormImportazioneAnnunci>(), nullptr);
    EXPECT_TRUE(m_prompter->last().text.startsWith(
        QStringLiteral("Zelk Immobiliare ha stretto un accordo in esclusiva con Vetrinova.")));

    m_services->setUpdateCheckResult(false); // the updater was started
    m_prompter->queueReply(Reply::Ok);
    PortalCommands::openImport(nullptr);
    EXPECT_EQ(desk::common::findChildForm<TFormImportazioneAnnunci>(), nullptr);

    // When the update check returns true, the import form opens.
    m_services->setUpdateCheckResult(true);
    m_prompter->queueReply(Reply::Ok);
    PortalCommands::openImport(nullptr);
    EXPECT_NE(desk::common::findChildForm<TFormImportazioneAnnunci>(), nullptr);
}

// An exchange the user breaks off ("Annulla" on the wait window) ends the publication where
// it stands without a word: no "Continuare?" as if the server had failed.
TEST_F(PublicationTest, AnExchangeBrokenOffEndsThePublicationWithoutAQuestion)
{
    const int id = addListing(QStringLiteral("V-1"), 3, kPortalDate);
    // 40 × 30 needs no scaling; the photo gives the run a file to send, so SendFile is reached.
    addPhoto(id, writeJpeg(QStringLiteral("casa.jpg"), 40, 30));
    // Each pass stalls a different command for 20 s on its first call, and cancels once the peer
    // has received it.
    for (const char *command : {"ElencoAnnunci", "SendFile", "AggiornamentoAnnuncio"}) {
        SCOPED_TRACE(command);
        const QString name = QString::fromLatin1(command);
        startPeer(
            tests::ExchangeScript()
                .portal(portal({}))
                .faultOn(name, 1, QStringLiteral("stall"), {{QStringLiteral("seconds"), 20}}));
        cancelAt(name);
        // Exactly one new prompt, the agency confirmation, is expected, with none after the
        // cancel.
        const std::size_t before = m_prompter->prompts().size();

        const auto form = publish();

        EXPECT_TRUE(cancelled());
        EXPECT_EQ(m_prompter->prompts().size() - before, 1u) << qPrintable(m_prompter->last().text);
        // The stalled command is the last one sent; the run stops there.
        EXPECT_EQ(commandNames().last(), name) << "nothing after it";
        EXPECT_EQ(value(QStringLiteral("select ESPORTATO from ANNUNCI_IMMOBILI where "
                                       "ID_ANNUNCIO_IMMOBILE=?"),
                        {id})
                      .toString(),
                  QStringLiteral("N"));
        ASSERT_FALSE(form.isNull()) << "the form stays open";
        EXPECT_TRUE(form->confirmButton()->isEnabled());
        // The form is closed so the next pass opens a new one.
        form->close();
        tests::TestMainWindowServices::processDeletions();
    }
}

} // namespace
