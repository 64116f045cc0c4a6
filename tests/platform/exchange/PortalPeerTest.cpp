// The fake exchange server's portal, through the real client: what the publication and import
// tests rely on it for.
#include "platform/exchange/ExchangeClient.h"
#include "platform/exchange/PortalCommand.h"
#include "platform/exchange/PortalCsv.h"
#include "tests/platform/exchange/ExchangePeer.h"
#include "tests/support/TempDir.h"

#include "BuildSettings.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using platform::exchange::ExchangeClient;
using platform::exchange::PortalCommand;

namespace {

// The fake portal's starting state: one agency, rossi, with id 42, import flag S and a maximum of
// 10. It has one listing, 1234, not deleted, and 5000 is the id the next new listing gets.
QJsonObject portal()
{
    return QJsonObject{
        {"agencies", QJsonArray{QJsonObject{{"user", "rossi"},
                                            {"password", "pà"},
                                            {"id", 42},
                                            {"import_flag", "S"},
                                            {"name", "Agenzia Rossi"},
                                            {"maximum", 10}}}},
        {"listings", QJsonArray{QJsonObject{{"ID_ANNUNCIO_IMMOBILE", 1234},
                                            {"RIFERIMENTO", "V-1"},
                                            {"DATA_AGGIORNAMENTO", "25/03/2009 17:45:00"},
                                            {"NFOTO", 2},
                                            {"NVIDEO", 0},
                                            {"ELIMINATO", "N"}}}},
        {"next_listing_id", 5000}};
}

// Each test gets its own folder and a fresh fake server loaded with that portal, so state changed
// by one test never reaches another. The client scrambles with the build's key.
class PortalPeerTest : public ::testing::Test {
protected:
    platform::exchange::ExchangeReply run(const QString &command)
    {
        // Sends one command to the fake server and keeps only its reply, which has a numeric code
        // and a text.
        return client.exchange(command, peer.endpoint()).reply;
    }

    tests::TempDir dir;
    tests::ExchangePeer peer{tests::ExchangeScript().portal(portal())};
    ExchangeClient client{build::scrambleKey};
};

TEST_F(PortalPeerTest, LoginListAndUpdateChangeThePortalsState)
{
    // A right login answers id, import flag, name and maximum joined by bars. A wrong password
    // answers id 0 with empty fields.
    EXPECT_EQ(run(PortalCommand::loginAgenzia(QStringLiteral("rossi"), QStringLiteral("pà"))).text,
              QStringLiteral("42|S|Agenzia Rossi|10"));
    EXPECT_EQ(run(PortalCommand::loginAgenzia(QStringLiteral("rossi"), QStringLiteral("x"))).text,
              QStringLiteral("0|||0"));

    // The list command replies with a server file name. receiveFile fetches that file under a 1
    // MiB cap, and PortalCsv then reads it.
    const auto list = run(PortalCommand::elencoAnnunci(42, 1));
    ASSERT_EQ(list.code, 0);
    const QString local = dir.file(QStringLiteral("elenco.csv"));
    ASSERT_EQ(client.receiveFile(list.text, local, 1 << 20, peer.endpoint()).reply.code, 0);
    const auto csv = platform::exchange::PortalCsv::read(
        local, {.columns = {QStringLiteral("RIFERIMENTO"), QStringLiteral("DATA_AGGIORNAMENTO")},
                .maxBytes = 1 << 20,
                .maxRecords = 10});
    ASSERT_EQ(csv.size(), 1);
    EXPECT_EQ(csv.record(0).text(QStringLiteral("RIFERIMENTO")), QStringLiteral("V-1"));
    EXPECT_EQ(csv.record(0).dateTime(QStringLiteral("DATA_AGGIORNAMENTO")),
              QDateTime(QDate(2009, 3, 25), QTime(17, 45)));

    const QString xml = dir.file(QStringLiteral("a.xml"));
    // An XML listing with an escaped ampersand and one image, sent under a server name that the
    // update command then refers to as 1.xml.
    tests::writeFile(xml, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Annunci><Annuncio>"
                          "<riferimento>N-&amp;-1</riferimento><images><image path=\"a.jpg\"/>"
                          "</images></Annuncio></Annunci>\r\n");
    ASSERT_EQ(
        client.sendFile(xml, QStringLiteral("0042\\00000000\\1.xml"), peer.endpoint()).reply.code,
        0);
    // With no listing id the update adds a new listing, which takes next_listing_id, 5000, as its
    // reply text.
    const auto added =
        run(PortalCommand::aggiornamentoAnnuncio(42, std::nullopt, QStringLiteral("1.xml")));
    EXPECT_EQ(added.code, 0);
    EXPECT_EQ(added.text, QStringLiteral("5000"));
    // Deleting answers 0 the first time, 3 once the listing is already deleted, and 2 for an
    // agency the portal does not know.
    EXPECT_EQ(run(PortalCommand::eliminaAnnuncio(42, 1234)).code, 0);
    EXPECT_EQ(run(PortalCommand::eliminaAnnuncio(42, 1234)).code, 3) << "already deleted";
    EXPECT_EQ(run(PortalCommand::eliminaAnnuncio(7, 1234)).code, 2) << "no such agency";

    // The portal now holds the old listing flagged deleted and the new one. The new one has its
    // reference unescaped and a photo count of 1 from its single image.
    const QJsonArray listings = peer.portalState().value("listings").toArray();
    ASSERT_EQ(listings.size(), 2);
    EXPECT_EQ(listings[0].toObject().value("ELIMINATO").toString(), QStringLiteral("S"));
    EXPECT_EQ(listings[1].toObject().value("RIFERIMENTO").toString(), QStringLiteral("N-&-1"));
    EXPECT_EQ(listings[1].toObject().value("NFOTO").toInt(), 1);

    // The server kept the one file sent, byte for byte, under the name it was given.
    const auto sent = peer.sentFiles();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].serverName, QStringLiteral("0042\\00000000\\1.xml"));
    EXPECT_EQ(sent[0].content, tests::readFile(xml));
    // The bytes as sent: the section sign is one byte of the code page.
    EXPECT_EQ(peer.commandBytes().first(), QByteArray("LoginAgenzia|rossi\xa7p\xe0|"));
}

TEST_F(PortalPeerTest, TheImportFlagTurnsOnce)
{
    // The flag command turns the agency's import flag from S to N, as the next login answer shows.
    EXPECT_EQ(run(PortalCommand::aggiornaFlagAgenzia(42)).code, 0);
    EXPECT_EQ(run(PortalCommand::loginAgenzia(QStringLiteral("rossi"), QStringLiteral("pà"))).text,
              QStringLiteral("42|N|Agenzia Rossi|10"));
}

} // namespace
