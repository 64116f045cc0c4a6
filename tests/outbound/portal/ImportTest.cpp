/*
 * Drives the listing-import form against the fixture's scripted portal peer, then checks the rows
 * written, the files in the photo folder, the commands sent and the prompts shown. The constructor
 * writes the clients and requests CSV files; portal() builds the JSON the peer serves, writing
 * listing files and JPEG media; import() fills the form, queues replies and clicks confirm. Queued
 * replies are consumed in the order prompts are raised, the first always answering the agency
 * question, so each test's reply list must match the questions its run asks. The tests cover
 * resuming an interrupted run, refused media names and symbolic links, per-listing caps, list
 * caps, cancellation, and when the portal's import flag is sent.
 */
#include "tests/outbound/portal/PortalFixture.h"

#include "outbound/portal/PortalLimits.h"
#include "outbound/portal/TFormImportazioneAnnunci.h"

#include "desk/common/OpenChildForm.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using desk::common::Reply;
using outbound::portal::TFormImportazioneAnnunci;

namespace {

// Exact prompt texts compared below: kPhotoQuestion follows a photo exchange cut off by the
// server, kPhotoTransfer a photo refused by name, and kDone ends a complete run.
const QString kPhotoQuestion =
    QStringLiteral("Impossibile leggere le Foto di un Annuncio dal Server di Zelk\r\rContinuare?");
const QString kPhotoTransfer = QStringLiteral(
    "Impossibile trasferire le Foto di un Annuncio dal Server di Zelk\r\rContinuare?");
const QString kDone = QStringLiteral("Importazione completata con successo!");

class ImportTest : public tests::PortalFixture {
protected:
    // Takes the two COMUNI ids after town() in id order, so the three rows of request 900 name
    // three distinct towns; this needs the table to hold at least three.
    ImportTest()
    {
        const QList<QVariant> towns = {
            value(QStringLiteral("select min(ID_COMUNE) from COMUNI")),
            value(QStringLiteral("select min(ID_COMUNE) from COMUNI where ID_COMUNE>?"), {town()})};
        m_town2 = towns[1].toInt();
        m_town3 =
            value(QStringLiteral("select min(ID_COMUNE) from COMUNI where ID_COMUNE>?"), {m_town2})
                .toInt();
        // A client the portal gave before: updated, its fax and SMS phone kept.
        m_known = addClient(QStringLiteral("VECCHIO NOME"), 501);
        // Client 501 matches m_known and renames it, and the "%n" in its notes is expected back as
        // a newline. Client 502 is new and has a 200-character name, which the first test expects
        // cut to 128.
        tests::writeFile(m_files.file(QStringLiteral("clienti.csv")),
                         "ID_STORICO,DESCR,TELEFONO1,EMAIL,WEB,PROPRIETARIO,NOTE\r\n"
                         "501,\"Rossi Anna\",\"0612\",\"anna@rossi.it\",\"www.rossi.it\",\"S\","
                         "\"riga1%nriga2\"\r\n"
                         "502,\"" +
                             QByteArray(200, 'X') + "\",,,,\"N\",\r\n");
        // One request with three towns, one whose client the portal did not give.
        const QByteArray types =
            QByteArray::number(propertyType()) + "," + QByteArray::number(listingType());
        // Request 900 is spread over three rows that differ only in ID_COMUNE, which should give
        // one request with three town rows. Request 901 names client 999, who is not in
        // clients.csv, so it is the one element left out.
        tests::writeFile(
            m_files.file(QStringLiteral("richieste.csv")),
            "ID_RICHIESTA_GENERICA,FONTE,ID_TIPOLOGIA_IMMOBILE,ID_TIPOLOGIA_ANNUNCIO,ID_COMUNE,"
            "PREZZO_MIN,PREZZO_MAX,MQ_MIN,MQ_MAX,NR_LOCALI,NR_SERVIZI,CHIAVE_TEMP,"
            "DATA_AGGIORNAMENTO,ID_CLIENTE\r\n"
            "900,\"web\"," +
                types + "," + QByteArray::number(town()) +
                ",1000.5,2000,50,90,\"3\",\"3+\",77,25/03/2009 17:45:00,502\r\n"
                "900,\"web\"," +
                types + "," + QByteArray::number(m_town2) +
                ",1000.5,2000,50,90,\"3\",\"3+\",77,25/03/2009 17:45:00,502\r\n"
                "900,\"web\"," +
                types + "," + QByteArray::number(m_town3) +
                ",1000.5,2000,50,90,\"3\",\"3+\",77,25/03/2009 17:45:00,502\r\n"
                "901,\"web\",0,0,0,,,,,,,78,,999\r\n");
    }

    // One-row listing CSV for agency 42 with the fixture's town and types. The "%c%n" in
    // DESCRIZIONE is expected back as "\r\n", and `owner` decides whether the listing goes to a
    // known client.
    QByteArray listingFile(int portalId, const QString &reference, int owner)
    {
        return "ID_ANNUNCIO_IMMOBILE,ID_AGENZIA,ID_COMUNE,ID_TIPOLOGIA_IMMOBILE,"
               "ID_TIPOLOGIA_ANNUNCIO,RIFERIMENTO,PREZZO,DESCRIZIONE,PRIORITA,ELIMINATO,"
               "ID_PROPRIETARIO,DESCRIZIONE_BREVE\r\n" +
               QByteArray::number(portalId) + ",42," + QByteArray::number(town()) + "," +
               QByteArray::number(propertyType()) + "," + QByteArray::number(listingType()) +
               ",\"" + reference.toLatin1() + "\",150000.5,\"Casa %c%nbella\",3,\"N\"," +
               QByteArray::number(owner) + ",\"In vetrina\"\r\n";
    }

    // A portal of the agency with listing 7001 (`photos` photos named a1.jpg ... and one
    // video) and listing 7002 of an owner it does not know.
    QJsonObject portal(int photos, const QStringList &photoServerNames = {})
    {
        // Written again on each call, so a test may overwrite annuncio7001.csv after portal() and
        // before starting the peer, as the unwritable-listing test does.
        const QString file7001 = m_files.file(QStringLiteral("annuncio7001.csv"));
        const QString file7002 = m_files.file(QStringLiteral("annuncio7002.csv"));
        tests::writeFile(file7001, listingFile(7001, QStringLiteral("P-1"), 501));
        tests::writeFile(file7002, listingFile(7002, QStringLiteral("P-2"), 12345));
        QJsonArray photoList;
        // Photo n takes photoServerNames[n-1] when given, else foto\7001\a<n>.jpg. Its local file
        // is always a<n>.jpg, 20+n pixels wide (so photo 1 is 21 px), and only photo 1 is main.
        for (int n = 1; n <= photos; ++n) {
            const QString server = n <= photoServerNames.size()
                                       ? photoServerNames[n - 1]
                                       : QStringLiteral("foto\\7001\\a%1.jpg").arg(n);
            photoList.append(
                QJsonObject{{"server", server},
                            {"file", writeJpeg(QStringLiteral("a%1.jpg").arg(n), 20 + n, 10)},
                            {"caption", QStringLiteral("Foto %1").arg(n)},
                            {"bytes", 12},
                            {"height", 10},
                            {"width", 20 + n},
                            {"sent", "S"},
                            {"floor_plan", "N"},
                            {"main", n == 1 ? "S" : "N"}});
        }
        // Listing 7001's single video, whose preview image is stored as v1.jpg in the listing
        // folder.
        const QJsonArray videos{QJsonObject{{"server", "video\\7001\\v1.jpg"},
                                            {"file", writeJpeg(QStringLiteral("v1.jpg"), 16, 9)},
                                            {"title", "Tour"},
                                            {"link", "http://video.example/1"},
                                            {"embedded", "<iframe/>"},
                                            {"sent", "N"}}};
        // An entry of the portal's list of listings; NFOTO and NVIDEO must agree with the media
        // arrays, which setMedia keeps true when a test replaces them.
        const auto listed = [](int id, const QString &reference, int photoCount, int videoCount) {
            return QJsonObject{{"ID_ANNUNCIO_IMMOBILE", id},
                               {"RIFERIMENTO", reference},
                               {"DATA_AGGIORNAMENTO", "25/03/2009 17:45:00"},
                               {"NFOTO", photoCount},
                               {"NVIDEO", videoCount},
                               {"ELIMINATO", "N"}};
        };
        // Only 7001 has media here; 7002, with owner 12345, has none unless a test adds it with
        // setMedia.
        return {{"agencies", QJsonArray{agency()}},
                {"listings", QJsonArray{listed(7001, "P-1", photos, 1), listed(7002, "P-2", 0, 0)}},
                {"clients_file", m_files.file(QStringLiteral("clienti.csv"))},
                {"requests_file", m_files.file(QStringLiteral("richieste.csv"))},
                {"listing_files", QJsonObject{{"7001", file7001}, {"7002", file7002}}},
                {"photos", QJsonObject{{"7001", photoList}}},
                {"videos", QJsonObject{{"7001", videos}}}};
    }

    // The portal `p` with listing `portalId` holding these photos (`kind` "photos") or videos
    // ("videos"), its count in the portal's list of listings set to match.
    static void setMedia(QJsonObject &p, int portalId, const QString &kind, const QJsonArray &media)
    {
        // Only the matching listing's count changes; a portalId missing from the list still gets
        // its media stored below, with no count.
        QJsonArray listings = p["listings"].toArray();
        for (qsizetype i = 0; i < listings.size(); ++i) {
            QJsonObject listed = listings[i].toObject();
            if (listed["ID_ANNUNCIO_IMMOBILE"].toInt() != portalId)
                continue;
            listed[kind == QLatin1String("photos") ? "NFOTO" : "NVIDEO"] = media.size();
            listings[i] = listed;
        }
        p["listings"] = listings;
        // Media are keyed by the portal id as a string, and any earlier array for that listing is
        // replaced whole.
        QJsonObject all = p[kind].toObject();
        all[QString::number(portalId)] = media;
        p[kind] = all;
    }

    // Runs the import with the agency confirmed; `more` answers the questions after it.
    QPointer<TFormImportazioneAnnunci> import(const QList<Reply> &more = {}, bool clients = true,
                                              bool requests = true, bool listings = true)
    {
        // A guarded pointer, because a completed run closes and deletes the form.
        QPointer<TFormImportazioneAnnunci> form =
            desk::common::openChildForm<TFormImportazioneAnnunci>();
        form->userEdit()->setText(QStringLiteral("rossi"));
        form->passwordEdit()->setText(QStringLiteral("segreta"));
        form->clientsBox()->setChecked(clients);
        form->requestsBox()->setChecked(requests);
        form->listingsBox()->setChecked(listings);
        // This Yes answers the agency confirmation that every confirmed run asks first; `more`
        // answers the later prompts in order.
        m_prompter->queueReply(Reply::Yes);
        for (Reply reply : more)
            m_prompter->queueReply(reply);
        // The whole exchange runs within this call. processDeletions then carries out a pending
        // deletion, so callers can tell a finished run by a null pointer.
        form->ButtonConfermaClick();
        tests::TestMainWindowServices::processDeletions();
        return form;
    }

    // Maps a portal listing id to the local id through ID_STORICO; the result is 0 when no row was
    // written.
    int localListing(int portalId)
    {
        return value(QStringLiteral("select ID_ANNUNCIO_IMMOBILE from ANNUNCI_IMMOBILI where "
                                    "ID_STORICO=?"),
                     {portalId})
            .toInt();
    }
    // Only the ImportaFoto commands, in sending order, so a test can count them or slice off those
    // a second run sent.
    QStringList photoCommands() const
    {
        QStringList out;
        for (const QString &command : m_peer->commands()) {
            if (command.startsWith(QStringLiteral("ImportaFoto|")))
                out << command;
        }
        return out;
    }
    // True once the run has told the portal to update the agency's import flag, which a run sends
    // only at its end.
    bool flagSent() const { return commandNames().contains(QStringLiteral("AggiornaFlagAgenzia")); }

    // Local id of the client that portal client 501 updates, followed by the second and third town
    // ids of request 900.
    int m_known = 0;
    int m_town2 = 0;
    int m_town3 = 0;
};

TEST_F(ImportTest, ClientsRequestsAndListingsWithPhotosArrive)
{
    // Two photos and one video on listing 7001.
    startPeer(tests::ExchangeScript().portal(portal(2)));

    // The request of a client the portal did not give is left out: the flag is asked for.
    const auto form = import({Reply::Yes});

    EXPECT_TRUE(form.isNull()) << "a complete run closes the form";
    EXPECT_EQ(m_prompter->last().text, kDone);
    // The prompt just before the done message is the summary question. It reports request 901 as
    // left out, and the extra Yes answers it, which sends the flag.
    const auto &prompts = m_prompter->prompts();
    ASSERT_GE(prompts.size(), 2u);
    EXPECT_TRUE(prompts[prompts.size() - 2].text.startsWith(
        QStringLiteral("L'importazione non è stata completa: 0 errori, 1 elementi non importati.")))
        << qPrintable(prompts[prompts.size() - 2].text);
    // Commands are "Name|arguments|", with the arguments split by byte 0xA7; login comes first and
    // the flag, set to N, comes last.
    EXPECT_EQ(m_peer->commandBytes().constFirst(), QByteArray("LoginAgenzia|rossi\xA7segreta|"));
    EXPECT_TRUE(m_peer->commandBytes().contains(QByteArray("ImportaClienti|42|")));
    EXPECT_TRUE(m_peer->commandBytes().contains(QByteArray("ImportaRichieste|42|")));
    EXPECT_TRUE(m_peer->commandBytes().contains(QByteArray("ElencoAnnunci|42\xA7"
                                                           "0\xA7|")));
    EXPECT_TRUE(m_peer->commandBytes().contains(QByteArray("ImportaAnnuncio|42\xA7"
                                                           "7001\xA7|")));
    EXPECT_TRUE(m_peer->commandBytes().contains(QByteArray("ImportaFoto|42\xA7"
                                                           "7001\xA7"
                                                           "2\xA7|")));
    EXPECT_EQ(m_peer->commandBytes().constLast(), QByteArray("AggiornaFlagAgenzia|42\xA7N|"));
    EXPECT_EQ(m_peer->portalState()["agencies"][0]["import_flag"].toString(), QStringLiteral("N"));

    // Fax and SMS phone come from addClient, not from the CSV, so these checks show that an update
    // keeps fields the file does not carry.
    const QVariantMap known =
        row(QStringLiteral("select * from CLIENTI where ID_CLIENTE=?"), {m_known});
    EXPECT_EQ(known.value("DESCR").toString(), QStringLiteral("Rossi Anna"));
    EXPECT_EQ(known.value("SITO_WEB").toString(), QStringLiteral("www.rossi.it"));
    EXPECT_EQ(known.value("NOTE").toString(), QStringLiteral("riga1\nriga2"));
    EXPECT_EQ(known.value("FAX").toString(), QStringLiteral("02 555"));
    EXPECT_EQ(known.value("TEL_X_SMS").toInt(), 2);
    const QVariantMap added = row(QStringLiteral("select * from CLIENTI where ID_STORICO=502"));
    EXPECT_EQ(added.value("DESCR").toString(), QString(128, QLatin1Char('X')));

    const QVariantMap request = row(QStringLiteral("select * from RICHIESTE where ID_STORICO=900"));
    EXPECT_EQ(request.value("ID_CLIENTE").toInt(), added.value("ID_CLIENTE").toInt());
    // "3" rooms becomes a minimum of 3, while "3+" services gives a maximum of 0.
    EXPECT_EQ(request.value("NR_LOCALI_MIN").toInt(), 3);
    EXPECT_EQ(request.value("NR_SERVIZI_MAX").toInt(), 0);
    EXPECT_DOUBLE_EQ(request.value("PREZZO_MIN").toDouble(), 1000.5);
    const int requestId = request.value("ID_RICHIESTA").toInt();
    // The three rows of request 900 give three town rows and a single type row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE_COMUNI where ID_RICHIESTA=?"),
                    {requestId}),
              3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE_TIP_IMMOBILI where "
                                   "ID_RICHIESTA=?"),
                    {requestId}),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE where ID_STORICO=901")), 0)
        << "a request of a client the portal did not give writes nothing";

    const int listing = localListing(7001);
    ASSERT_GT(listing, 0);
    const QVariantMap written = row(
        QStringLiteral("select * from ANNUNCI_IMMOBILI where ID_ANNUNCIO_IMMOBILE=?"), {listing});
    EXPECT_EQ(written.value("ID_CLIENTE").toInt(), m_known);
    EXPECT_EQ(written.value("DESCRIZIONE").toString(), QStringLiteral("Casa \r\nbella"));
    EXPECT_EQ(written.value("DESCRIZIONE_VETRINA").toString(), QStringLiteral("In vetrina"));
    EXPECT_EQ(written.value("ESPORTATO").toString(), QStringLiteral("N"));
    // Listing 7002's owner 12345 is unknown, so the listing goes to a catch-all client whose name
    // is IMPORTAZIONE ANNUNCI.
    const int catchAll = value(QStringLiteral("select ID_CLIENTE from CLIENTI where "
                                              "DESCR='IMPORTAZIONE ANNUNCI'"))
                             .toInt();
    EXPECT_GT(catchAll, 0);
    EXPECT_EQ(value(QStringLiteral("select ID_CLIENTE from ANNUNCI_IMMOBILI where "
                                   "ID_ANNUNCIO_IMMOBILE=?"),
                    {localListing(7002)})
                  .toInt(),
              catchAll);

    // A listing's photo folder is its local id padded with zeros to eight digits, under the photo
    // folder.
    const QString folder =
        m_services->photoFolder() + QStringLiteral("/%1/").arg(listing, 8, 10, QLatin1Char('0'));
    EXPECT_EQ(count(QStringLiteral("select count(*) from PHOTOGALLERY where "
                                   "ID_ANNUNCIO_IMMOBILE=?"),
                    {listing}),
              2);
    const QVariantMap photo = row(QStringLiteral("select * from PHOTOGALLERY where "
                                                 "ID_ANNUNCIO_IMMOBILE=? order by ID_PHOTOGALLERY"),
                                  {listing});
    EXPECT_EQ(photo.value("PATH_IMAGE").toString(), folder + QStringLiteral("a1.jpg"));
    EXPECT_EQ(photo.value("DIDASCALIA").toString(), QStringLiteral("Foto 1"));
    EXPECT_EQ(photo.value("WIDTH_PX").toInt(), 21);
    EXPECT_EQ(photo.value("PRINCIPALE").toString(), QStringLiteral("S"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("a2.jpg")).isFile());
    const QVariantMap video = row(QStringLiteral("select * from VIDEOGALLERY where "
                                                 "ID_ANNUNCIO_IMMOBILE=?"),
                                  {listing});
    EXPECT_EQ(video.value("PATH_IMAGE").toString(), folder + QStringLiteral("v1.jpg"));
    EXPECT_EQ(video.value("LINK_VIDEO").toString(), QStringLiteral("http://video.example/1"));
    // STATO 3 on both listings' import rows marks them as finished.
    EXPECT_EQ(count(QStringLiteral("select count(*) from IMPORTAZIONE_ANNUNCI where STATO=3")), 2);
}

// Before: a second import appended the request's towns and types again.
TEST_F(ImportTest, ARerunWritesARequestsChildRowsOnce)
{
    // Clients and requests only, run twice; with the listings part off, no question follows the
    // agency one.
    startPeer(tests::ExchangeScript().portal(portal(0)));
    import({}, true, true, false);
    import({}, true, true, false);

    EXPECT_FALSE(flagSent()) << "without the listings part the portal is not told";
    // Both runs keep one request row, so a rerun replaces its child rows rather than adding to
    // them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE where ID_STORICO=900")), 1);
    const int requestId =
        value(QStringLiteral("select ID_RICHIESTA from RICHIESTE where ID_STORICO=900")).toInt();
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE_COMUNI where ID_RICHIESTA=?"),
                    {requestId}),
              3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE_TIP_ANNUNCI where "
                                   "ID_RICHIESTA=?"),
                    {requestId}),
              1);
}

TEST_F(ImportTest, AnImportInterruptedAtPhotoFourOfSevenResumesAtPhotoFour)
{
    // The peer closes the connection at the fourth ImportaFoto command, after three photos have
    // arrived.
    startPeer(tests::ExchangeScript().portal(portal(7)).faultOn(QStringLiteral("ImportaFoto"), 4,
                                                                QStringLiteral("close")));

    // No to the photo question ends the run, and the form stays open for a second attempt.
    const auto first = import({Reply::No}, false, false, true);

    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(m_prompter->last().text, kPhotoQuestion);
    EXPECT_FALSE(flagSent());
    const int listing = localListing(7001);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PHOTOGALLERY where "
                                   "ID_ANNUNCIO_IMMOBILE=?"),
                    {listing}),
              3);
    // STATO 1 and N_FOTO_SCARICATE 3 are what a later run resumes from.
    const QVariantMap state =
        row(QStringLiteral("select * from IMPORTAZIONE_ANNUNCI where ID_ANNUNCIO_IMMOBILE=7001"));
    EXPECT_EQ(state.value("STATO").toInt(), 1);
    EXPECT_EQ(state.value("N_FOTO_SCARICATE").toInt(), 3);
    const int before = photoCommands().size();

    m_prompter->queueReply(Reply::Yes); // the agency
    m_prompter->queueReply(Reply::Yes); // keep what was downloaded
    // A second click on the same form asks the agency question, then the restart question.
    first->ButtonConfermaClick();
    tests::TestMainWindowServices::processDeletions();

    EXPECT_EQ(m_prompter->prompts()[m_prompter->prompts().size() - 2].text,
              QStringLiteral("La precedente importazione non è stata completata correttamente. "
                             "Mantenere gli annunci già scaricati e procedere con il restart?"));
    EXPECT_EQ(m_prompter->last().text, kDone);
    // The resumed run asks for photos 4 to 7 only, four commands, and stores the listing once.
    const QStringList resumed = photoCommands().mid(before);
    ASSERT_EQ(resumed.size(), 4);
    EXPECT_EQ(resumed.first(), QStringLiteral("ImportaFoto|42§7001§4§|"));
    EXPECT_EQ(resumed.last(), QStringLiteral("ImportaFoto|42§7001§7§|"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from PHOTOGALLERY where "
                                   "ID_ANNUNCIO_IMMOBILE=?"),
                    {listing}),
              7);
    EXPECT_EQ(localListing(7001), listing) << "the listing is not written twice";
    EXPECT_TRUE(flagSent());
}

// Before: a photo name from the server chose where the file went.
TEST_F(ImportTest, APhotoNameThatIsNoFileNameIsRefused)
{
    // One name whose last part is ".." is refused; another climbs out of the folder, but only its
    // last part, fuori.jpg, is used inside the listing folder.
    startPeer(tests::ExchangeScript().portal(
        portal(2, {QStringLiteral("foto\\.."), QStringLiteral("..\\..\\fuori.jpg")})));

    // The refused photo, then the flag question after a run with a failure: No.
    import({Reply::Yes, Reply::No}, false, false, true);

    const auto &prompts = m_prompter->prompts();
    ASSERT_GE(prompts.size(), 3u);
    // prompts[0] is always the agency question.
    EXPECT_EQ(prompts[1].text, kPhotoTransfer);
    EXPECT_TRUE(prompts[2].text.startsWith(QStringLiteral("L'importazione non è stata completa: "
                                                          "1 errori, 0 elementi non importati.")))
        << qPrintable(prompts[2].text);
    // After a run with failures, the flag question defaults to No.
    EXPECT_EQ(prompts[2].defaultReply, Reply::No);
    EXPECT_FALSE(flagSent()) << "no flag after a No";
    const int listing = localListing(7001);
    const QString folder =
        m_services->photoFolder() + QStringLiteral("/%1/").arg(listing, 8, 10, QLatin1Char('0'));
    EXPECT_EQ(value(QStringLiteral("select PATH_IMAGE from PHOTOGALLERY where "
                                   "ID_ANNUNCIO_IMMOBILE=?"),
                    {listing})
                  .toString(),
              folder + QStringLiteral("fuori.jpg"))
        << "only the name's last part is used, inside the listing's folder";
    EXPECT_FALSE(QFileInfo::exists(m_services->photoFolder() + QStringLiteral("/fuori.jpg")));
    // No file lands at the photo folder's top level.
    EXPECT_EQ(QDir(m_services->photoFolder()).entryList(QDir::Files).size(), 0);
}

// Regression: a link planted in the shared photo folder made the import write the photo over
// whatever file the link pointed to.
TEST_F(ImportTest, APhotoNameHeldByAPlantedLinkIsRefusedAndTheLinksTargetKept)
{
    startPeer(tests::ExchangeScript().portal(portal(2)));
    const int next =
        value(QStringLiteral("select gen_id(GEN_ANNUNCI_IMMOBILI_ID, 0) + 1 from RDB$DATABASE"))
            .toInt();
    const QString folder =
        m_services->photoFolder() + QStringLiteral("/%1/").arg(next, 8, 10, QLatin1Char('0'));
    QDir().mkpath(folder);
    tests::TempDir outside;
    const QString victim = outside.file(QStringLiteral(".bashrc"));
    tests::writeFile(victim, "del collega");
    // A symbolic link takes the name of photo 1, pointing at a file outside the photo folder.
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("a1.jpg")));

    // The refused photo, then the flag question after a run with a failure: No.
    import({Reply::Yes, Reply::No}, false, false, true);

    ASSERT_EQ(localListing(7001), next);
    const auto &prompts = m_prompter->prompts();
    ASSERT_GE(prompts.size(), 2u);
    // The box says why the photo was not kept.
    EXPECT_TRUE(prompts[1].text.startsWith(
        QStringLiteral("Impossibile trasferire le Foto di un Annuncio dal Server di Zelk per il "
                       "seguente errore:\r\r")))
        << prompts[1].text.toStdString();
    EXPECT_TRUE(prompts[1].text.endsWith(
        QStringLiteral("il nome è un collegamento simbolico, attraverso il quale non si "
                       "scrive\r\rContinuare?")))
        << prompts[1].text.toStdString();
    // The link's target keeps its content and the link itself stays in place.
    EXPECT_EQ(tests::readFile(victim), QByteArray("del collega"));
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("a1.jpg")).symLinkTarget(), victim);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("a2.jpg")).isFile())
        << "the other photo still arrives";
}

TEST_F(ImportTest, AConfirmedQuestionAfterFailuresSendsTheFlag)
{
    // One photo refused by name; the second Yes answers the flag question, so the flag is sent
    // despite the failure.
    startPeer(tests::ExchangeScript().portal(portal(1, {QStringLiteral("foto\\..")})));
    import({Reply::Yes, Reply::Yes}, false, false, true);
    EXPECT_TRUE(flagSent());
    EXPECT_EQ(m_prompter->last().text, kDone);
}

// Before: a clients file that did not arrive was passed over and the flag sent all the same.
TEST_F(ImportTest, AClientsFileThatDoesNotArriveEndsTheImportBeforeTheFlag)
{
    // The first RiceviFile, which carries the clients file, arrives truncated.
    startPeer(tests::ExchangeScript().portal(portal(0)).faultOn(QStringLiteral("RiceviFile"), 1,
                                                                QStringLiteral("truncate")));

    const auto form = import();

    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(m_prompter->last().text,
              QStringLiteral("Impossibile trasferire i Clienti dal Server di Zelk"));
    // Nothing follows the failed transfer, not requests, listings or the flag, and the form can be
    // confirmed again.
    EXPECT_EQ(commandNames(),
              (QStringList{QStringLiteral("LoginAgenzia"), QStringLiteral("ImportaClienti"),
                           QStringLiteral("RiceviFile")}));
    EXPECT_TRUE(form->confirmButton()->isEnabled());
}

TEST_F(ImportTest, AnImportAlreadyDoneIsRefusedAtLogin)
{
    QJsonObject p = portal(0);
    // An agency whose import flag is already N; login refuses it, so no question comes and no
    // reply is queued.
    p["agencies"] = QJsonArray{agency(QStringLiteral("N"))};
    startPeer(tests::ExchangeScript().portal(p));
    auto *form = desk::common::openChildForm<TFormImportazioneAnnunci>();
    form->userEdit()->setText(QStringLiteral("rossi"));
    form->passwordEdit()->setText(QStringLiteral("segreta"));
    form->ButtonConfermaClick();
    EXPECT_TRUE(m_prompter->last().text.startsWith(
        QStringLiteral("L'Importazione Annunci per l'Agenzia corrispondente")));
    EXPECT_EQ(commandNames(), QStringList{QStringLiteral("LoginAgenzia")});
}

// Before: a listing that could not be written was marked as done and its photos were stored
// under no listing.
TEST_F(ImportTest, AListingThatCannotBeWrittenStaysAtItsStartWithoutMedia)
{
    QJsonObject p = portal(2);
    const QString broken = m_files.file(QStringLiteral("annuncio7001.csv"));
    // Puts 987654321 in place of the town id after agency 42; the test expects the listing write
    // to fail on it.
    tests::writeFile(broken,
                     listingFile(7001, QStringLiteral("P-1"), 501)
                         .replace("42," + QByteArray::number(town()) + ",", "42,987654321,"));

    startPeer(tests::ExchangeScript().portal(p));
    // Go on after the write error; then No to the flag.
    import({Reply::Yes, Reply::No}, false, false, true);

    const auto &prompts = m_prompter->prompts();
    ASSERT_GE(prompts.size(), 3u);
    EXPECT_TRUE(prompts[1].text.startsWith(
        QStringLiteral("Impossibile scrivere un annuncio (id=7001 rif=P-1) per il seguente "
                       "errore:")))
        << qPrintable(prompts[1].text);
    EXPECT_EQ(localListing(7001), 0);
    EXPECT_GT(localListing(7002), 0);
    // The listing's import row stays at STATO 0, and no photo is asked for.
    EXPECT_EQ(value(QStringLiteral("select STATO from IMPORTAZIONE_ANNUNCI where "
                                   "ID_ANNUNCIO_IMMOBILE=7001"))
                  .toInt(),
              0);
    EXPECT_TRUE(photoCommands().isEmpty());
    EXPECT_FALSE(flagSent());
}

// Regression: a link planted in place of a listing's photo folder made the import write the
// server's files wherever it pointed (another user's folder). A link at the photo folder
// itself, which may rightly lie on another disk, is followed.
TEST_F(ImportTest, ALinkInPlaceOfAListingsPhotoFolderIsNotFollowed)
{
    QJsonObject p = portal(2);
    // Gives 7002 a photo, so that a listing without a planted link shows the link at the photo
    // folder itself being followed.
    setMedia(p, 7002, QStringLiteral("photos"),
             QJsonArray{QJsonObject{{"server", "foto\\7002\\b1.jpg"},
                                    {"file", writeJpeg(QStringLiteral("b1.jpg"), 8, 8)},
                                    {"main", "S"}}});
    startPeer(tests::ExchangeScript().portal(p));

    tests::TempDir otherDisk;
    // The photo folder itself becomes a link to another directory.
    ASSERT_TRUE(QFile::link(otherDisk.path(), m_services->photoFolder()));
    const int next =
        value(QStringLiteral("select gen_id(GEN_ANNUNCI_IMMOBILI_ID, 0) + 1 from RDB$DATABASE"))
            .toInt();
    const auto folderOf = [](const QString &root, int id) {
        return root + QStringLiteral("/%1").arg(id, 8, 10, QLatin1Char('0'));
    };
    tests::TempDir victim;
    tests::writeFile(victim.file(QStringLiteral("esistente")), "del collega");
    // Inside that directory, a link takes the name of listing 7001's future folder and points at
    // another directory holding one file.
    ASSERT_TRUE(QFile::link(victim.path(), folderOf(otherDisk.path(), next)));

    // Two photos and the video's preview of 7001 refused, then No to the flag.
    import({Reply::Yes, Reply::Yes, Reply::Yes, Reply::No}, false, false, true);

    ASSERT_EQ(localListing(7001), next);
    const auto &prompts = m_prompter->prompts();
    ASSERT_GE(prompts.size(), 4u);
    // Each refusal says why: the link in the listing folder's place.
    const auto refusedForTheLink = [&](const QString &text, const QString &what) {
        const QString head =
            QStringLiteral("Impossibile trasferire %1 di un Annuncio dal Server di Zelk per il "
                           "seguente errore:\r\ral posto della cartella «")
                .arg(what);
        return text.startsWith(head) &&
               text.contains(QStringLiteral("%1» c'è un collegamento simbolico")
                                 .arg(next, 8, 10, QLatin1Char('0'))) &&
               text.endsWith(QStringLiteral("\r\rContinuare?"));
    };
    EXPECT_TRUE(refusedForTheLink(prompts[1].text, QStringLiteral("le Foto")))
        << prompts[1].text.toStdString();
    EXPECT_TRUE(refusedForTheLink(prompts[2].text, QStringLiteral("le Foto")));
    EXPECT_TRUE(refusedForTheLink(prompts[3].text, QStringLiteral("i Video")))
        << prompts[3].text.toStdString();
    // The linked-to directory still holds only its one file, unchanged, and the link still points
    // there.
    EXPECT_EQ(QDir(victim.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("esistente")});
    EXPECT_EQ(tests::readFile(victim.file(QStringLiteral("esistente"))), QByteArray("del collega"));
    EXPECT_EQ(QFileInfo(folderOf(otherDisk.path(), next)).symLinkTarget(), victim.path());
    EXPECT_EQ(count(QStringLiteral("select count(*) from PHOTOGALLERY where "
                                   "ID_ANNUNCIO_IMMOBILE=?"),
                    {next}),
              0);

    // 7002's photo is stored under the photo folder's path, while the file itself lies in the
    // linked directory.
    const int other = localListing(7002);
    const QString stored = value(QStringLiteral("select PATH_IMAGE from PHOTOGALLERY where "
                                                "ID_ANNUNCIO_IMMOBILE=?"),
                                 {other})
                               .toString();
    EXPECT_EQ(stored, folderOf(m_services->photoFolder(), other) + QStringLiteral("/b1.jpg"));
    EXPECT_TRUE(QFileInfo(folderOf(otherDisk.path(), other) + QStringLiteral("/b1.jpg")).isFile())
        << "through the link at the photo folder";
}

// Regression: a photo name starting with "." was stored as a hidden file of the listing's
// folder (".desktop", a dot-file read by some program, or a name of the import's own).
TEST_F(ImportTest, AMediaNameStartingWithADotIsRefused)
{
    // Three photos, the first two named with a leading dot.
    startPeer(tests::ExchangeScript().portal(portal(
        3, {QStringLiteral("foto\\7001\\.casa.jpg"), QStringLiteral("foto\\7001\\.desktop")})));

    // The two refused photos, then No to the flag.
    import({Reply::Yes, Reply::Yes, Reply::No}, false, false, true);

    const auto &prompts = m_prompter->prompts();
    ASSERT_GE(prompts.size(), 3u);
    EXPECT_EQ(prompts[1].text, kPhotoTransfer);
    EXPECT_EQ(prompts[2].text, kPhotoTransfer);
    const int listing = localListing(7001);
    const QString folder =
        m_services->photoFolder() + QStringLiteral("/%1/").arg(listing, 8, 10, QLatin1Char('0'));
    // Only a3.jpg and the video preview are in the folder, and no hidden file.
    EXPECT_EQ(
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList{QStringLiteral("a3.jpg"), QStringLiteral("v1.jpg")}));
    // list() joins every PATH_IMAGE of the listing; a single value shows only photo 3 was stored.
    EXPECT_EQ(value(QStringLiteral("select list(PATH_IMAGE) from PHOTOGALLERY where "
                                   "ID_ANNUNCIO_IMMOBILE=?"),
                    {listing})
                  .toString(),
              folder + QStringLiteral("a3.jpg"));
}

// Regression: the photos and videos of one listing were as many as the server said (each up
// to 64 MiB); beyond 100 photos and 10 videos the rest is left out, and the user told.
TEST_F(ImportTest, PhotosAndVideosBeyondTheLimitOfAListingAreLeftOut)
{
    // 101 photos and 11 videos, one over each per-listing cap of 100 and 10.
    QJsonObject p = portal(101);
    QJsonArray videos;
    for (int n = 1; n <= 11; ++n) {
        videos.append(QJsonObject{{"server", QStringLiteral("video\\7001\\v%1.jpg").arg(n)},
                                  {"file", writeJpeg(QStringLiteral("v%1.jpg").arg(n), 16, 9)},
                                  {"title", QStringLiteral("Tour %1").arg(n)}});
    }
    setMedia(p, 7001, QStringLiteral("videos"), videos);
    startPeer(tests::ExchangeScript().portal(p));

    // Go on after each of the two limits, then No to the flag.
    import({Reply::Yes, Reply::Yes, Reply::No}, false, false, true);

    const auto &prompts = m_prompter->prompts();
    ASSERT_GE(prompts.size(), 4u);
    EXPECT_EQ(prompts[1].text,
              QStringLiteral("Le foto dell'annuncio (id=7001 rif=P-1) sono 101, oltre il massimo "
                             "di 100 per annuncio: quelle dopo la n. 100 non sono importate."
                             "\r\rContinuare?"));
    EXPECT_EQ(prompts[2].text,
              QStringLiteral("I video dell'annuncio (id=7001 rif=P-1) sono 11, oltre il massimo "
                             "di 10 per annuncio: quelli dopo il n. 10 non sono importati."
                             "\r\rContinuare?"));
    EXPECT_TRUE(prompts[3].text.startsWith(
        QStringLiteral("L'importazione non è stata completa: 0 errori, 2 elementi non importati.")))
        << qPrintable(prompts[3].text);
    // The photo past the cap is not even asked for: the last command is photo 100.
    EXPECT_EQ(photoCommands().size(), 100);
    EXPECT_EQ(photoCommands().constLast(), QStringLiteral("ImportaFoto|42§7001§100§|"));
    const int listing = localListing(7001);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PHOTOGALLERY where "
                                   "ID_ANNUNCIO_IMMOBILE=?"),
                    {listing}),
              100);
    EXPECT_EQ(count(QStringLiteral("select count(*) from VIDEOGALLERY where "
                                   "ID_ANNUNCIO_IMMOBILE=?"),
                    {listing}),
              10);
    // A listing whose extra media were left out still ends at STATO 3.
    EXPECT_EQ(value(QStringLiteral("select STATO from IMPORTAZIONE_ANNUNCI where "
                                   "ID_ANNUNCIO_IMMOBILE=7001"))
                  .toInt(),
              3);
}

// An exchange the user breaks off ("Annulla" on the wait window) ends the import where it
// stands without a word: no error box as if the server had failed, no question, no flag.
TEST_F(ImportTest, AnExchangeBrokenOffEndsTheImportWithoutAMessage)
{
    // Each case breaks off the nth exchange of `command`, lists the commands expected up to that
    // point, and says whether the agency question was asked before it.
    const struct {
        const char *command; // the one broken off
        int nth;
        bool confirmed; // the agency question came before it
        QStringList commands;
    } cases[] = {
        {"LoginAgenzia", 1, false, {QStringLiteral("LoginAgenzia")}},
        {"RiceviFile",
         1,
         true,
         {QStringLiteral("LoginAgenzia"), QStringLiteral("ImportaClienti"),
          QStringLiteral("RiceviFile")}},
        {"ImportaFoto",
         1,
         true,
         {QStringLiteral("LoginAgenzia"), QStringLiteral("ElencoAnnunci"),
          QStringLiteral("RiceviFile"), QStringLiteral("ImportaAnnuncio"),
          QStringLiteral("RiceviFile"), QStringLiteral("ImportaFoto")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const QString command = QString::fromLatin1(c.command);
        // The peer stalls 20 seconds at the chosen command while cancelAt presses cancel on the
        // wait window, so the cancel is what ends the exchange, not a timeout.
        startPeer(tests::ExchangeScript().portal(portal(2)).faultOn(
            command, c.nth, QStringLiteral("stall"), {{QStringLiteral("seconds"), 20}}));
        cancelAt(command, c.nth);
        // For the photo case, clients and requests are off so that the listing exchange is reached
        // directly; the listings box keeps its state.
        const bool listingsOnly = command == QLatin1String("ImportaFoto");
        // Prompts are counted from here, because the prompter keeps the prompts of earlier cases.
        const std::size_t before = m_prompter->prompts().size();
        QPointer<TFormImportazioneAnnunci> form =
            desk::common::openChildForm<TFormImportazioneAnnunci>();
        form->userEdit()->setText(QStringLiteral("rossi"));
        form->passwordEdit()->setText(QStringLiteral("segreta"));
        form->clientsBox()->setChecked(!listingsOnly);
        form->requestsBox()->setChecked(!listingsOnly);
        // At login no agency question has come yet, so no reply is queued.
        if (c.confirmed)
            m_prompter->queueReply(Reply::Yes);
        form->ButtonConfermaClick();

        EXPECT_TRUE(cancelled());
        // The only new prompt is the agency question; no error box and no summary follow.
        EXPECT_EQ(m_prompter->prompts().size() - before, c.confirmed ? 1u : 0u)
            << qPrintable(m_prompter->last().text);
        EXPECT_EQ(commandNames(), c.commands);
        EXPECT_EQ(count(QStringLiteral("select count(*) from CLIENTI where ID_STORICO=502")), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from PHOTOGALLERY")), 0);
        ASSERT_FALSE(form.isNull());
        EXPECT_TRUE(form->confirmButton()->isEnabled());
        // A broken-off run leaves the form open, so it is closed here before the next case starts
        // a new peer.
        form->close();
        tests::TestMainWindowServices::processDeletions();
    }
}

// A list within its 64 MiB cap cost 36 to 80 times its size in memory (records and fields
// unbounded, every field kept); now a list past a cap is refused whole, with the reason, and
// nothing of it is written.
TEST_F(ImportTest, AListPastItsCapsIsRefusedWithTheReasonAndNothingOfItWritten)
{
    // A header line, then `count` records whose ids start at 1000, each followed by `record`, with
    // CRLF line ends.
    const auto records = [](const QByteArray &header, const QByteArray &record, int count) {
        QByteArray out = header + "\r\n";
        for (int i = 0; i < count; ++i)
            out += QByteArray::number(1000 + i) + record + "\r\n";
        return out;
    };
    const QByteArray requestHeader = "ID_RICHIESTA_GENERICA,FONTE,CHIAVE_TEMP,ID_CLIENTE";
    const struct {
        const char *name;
        // The first two cases feed clients.csv and the third feeds richieste.csv.
        bool clients; // else the requests
        QByteArray file;
        QString message;
    } cases[] = {
        {"clients past the records", true,
         records("ID_STORICO,DESCR", ",\"Cliente\"", outbound::portal::kMaxListRecords + 1),
         QStringLiteral("Impossibile trasferire i Clienti dal Server di Zelk\r\rIl file ricevuto "
                        "dal server supera il numero massimo di righe ammesso (100000)")},
        {"clients past the fields", true,
         records("ID_STORICO,DESCR", ",\"Cliente\"" + QByteArray(100000, ','), 1),
         QStringLiteral("Impossibile trasferire i Clienti dal Server di Zelk\r\rIl file ricevuto "
                        "dal server non è valido: la riga 2 ha più di 18 campi")},
        {"requests past the records", false,
         records(requestHeader, ",\"web\",1,501", outbound::portal::kMaxListRecords + 1),
         QStringLiteral("Impossibile trasferire le Richieste dal Server di Zelk\r\rIl file "
                        "ricevuto dal server supera il numero massimo di righe ammesso (100000)")},
    };
    // Counted once at the start: no case may add a client.
    const int clientsBefore = count(QStringLiteral("select count(*) from CLIENTI"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the CSV the fixture wrote for the part under test.
        tests::writeFile(m_files.file(c.clients ? QStringLiteral("clienti.csv")
                                                : QStringLiteral("richieste.csv")),
                         c.file);
        startPeer(tests::ExchangeScript().portal(portal(0)));
        // Only the part under test is checked, and listings are off, so no flag could follow.
        const auto form = import({}, c.clients, !c.clients, false);
        ASSERT_FALSE(form.isNull());
        // One row past kMaxListRecords, or one row of over 100,000 fields, reported as row 2 after
        // the header, refuses the whole list with an error icon.
        EXPECT_EQ(m_prompter->last().text, c.message);
        EXPECT_EQ(m_prompter->last().icon, desk::common::MessageIcon::Error);
        EXPECT_EQ(count(QStringLiteral("select count(*) from CLIENTI")), clientsBefore);
        EXPECT_EQ(count(QStringLiteral("select count(*) from RICHIESTE")), 0);
        EXPECT_FALSE(flagSent());
        EXPECT_TRUE(form->confirmButton()->isEnabled());
        form->close();
        tests::TestMainWindowServices::processDeletions();
    }
}

} // namespace
