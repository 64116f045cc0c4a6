/*
 * Tests the strings that the portal and support commands build, and the parsing of agency login
 * replies, photo and video replies and server paths. In a command, the name is followed by a bar,
 * fields are separated by the section sign, and a final bar closes the command. Most multi-field
 * commands also end their last field with a section sign, but LoginAgenzia and AggiornaFlagAgenzia
 * do not. Values that could move the server's field boundaries are refused with CommandFieldError.
 */
#include "platform/exchange/PortalCommand.h"
#include "platform/exchange/AgencyLogin.h"
#include "platform/exchange/PortalMediaReply.h"
#include "platform/exchange/PortalServerPaths.h"
#include "platform/exchange/SupportCommand.h"

#include <gtest/gtest.h>

using platform::exchange::AgencyLogin;
using platform::exchange::CommandFieldError;
using platform::exchange::PortalCommand;
using platform::exchange::PortalPhotoReply;
using platform::exchange::PortalServerPaths;
using platform::exchange::PortalVideoReply;
using platform::exchange::SupportCommand;

namespace {

// U+00A7, the section sign that separates fields inside a command.
const QString S = QStringLiteral("\u00A7");

} // namespace

TEST(PortalCommand, CommandsReadAsTheServerParsesThem)
{
    // An empty optional listing id leaves its field empty, which puts two section signs in a row.
    // RiceviFile and SendFile use bars between their paths and send them as given, backslashes
    // included.
    const struct {
        QString made;
        QString expected;
    } cases[] = {
        {PortalCommand::loginAgenzia(QStringLiteral("rossi"), QStringLiteral("pà55")),
         "LoginAgenzia|rossi" + S + "pà55|"},
        {PortalCommand::elencoAnnunci(42, 1), "ElencoAnnunci|42" + S + "1" + S + "|"},
        {PortalCommand::elencoAnnunci(42, 0), "ElencoAnnunci|42" + S + "0" + S + "|"},
        {PortalCommand::eliminaAnnuncio(42, 1234), "EliminaAnnuncio|42" + S + "1234" + S + "|"},
        {PortalCommand::aggiornamentoAnnuncio(42, 1234, QStringLiteral("0000012345.xml")),
         "AggiornamentoAnnuncio|42" + S + "1234" + S + "0000012345.xml" + S + "|"},
        {PortalCommand::aggiornamentoAnnuncio(42, std::nullopt, QStringLiteral("1.xml")),
         "AggiornamentoAnnuncio|42" + S + S + "1.xml" + S + "|"},
        {PortalCommand::importaClienti(42), QStringLiteral("ImportaClienti|42|")},
        {PortalCommand::importaRichieste(42), QStringLiteral("ImportaRichieste|42|")},
        {PortalCommand::importaAnnuncio(42, 7), "ImportaAnnuncio|42" + S + "7" + S + "|"},
        {PortalCommand::importaFoto(42, 7, 4), "ImportaFoto|42" + S + "7" + S + "4" + S + "|"},
        {PortalCommand::importaVideo(42, 7, 1), "ImportaVideo|42" + S + "7" + S + "1" + S + "|"},
        {PortalCommand::aggiornaFlagAgenzia(42), "AggiornaFlagAgenzia|42" + S + "N|"},
        {PortalCommand::riceviFile(QStringLiteral("x\\elenco.csv"), QStringLiteral("/t/e.csv")),
         QStringLiteral("RiceviFile|x\\elenco.csv|/t/e.csv|")},
        {PortalCommand::sendFile(QStringLiteral("/t/a.jpg"),
                                 QStringLiteral("0042\\00000000\\a.jpg")),
         QStringLiteral("SendFile|/t/a.jpg|0042\\00000000\\a.jpg|")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.made, c.expected);
}

TEST(PortalCommand, ValuesThatWouldShiftTheServersFieldsAreRefused)
{
    // A bar, a section sign, CR or LF would shift the fields, and U+4E2D has no Windows-1252 code.
    const QString bad[] = {QStringLiteral("a|b"), "a" + S + "b", QStringLiteral("a\rb"),
                           QStringLiteral("a\nb"), QStringLiteral("a\u4E2Db")};
    for (const QString &value : bad) {
        // Every builder must refuse the value, whichever field it goes into, and isSendable must
        // agree with them.
        EXPECT_FALSE(PortalCommand::isSendable(value)) << qPrintable(value);
        EXPECT_THROW(PortalCommand::loginAgenzia(value, QStringLiteral("p")), CommandFieldError);
        EXPECT_THROW(PortalCommand::loginAgenzia(QStringLiteral("u"), value), CommandFieldError);
        EXPECT_THROW(PortalCommand::sendFile(QStringLiteral("/t/x"), value), CommandFieldError);
        EXPECT_THROW(PortalCommand::riceviFile(value, QStringLiteral("/t/x")), CommandFieldError);
        EXPECT_THROW(PortalCommand::aggiornamentoAnnuncio(1, 2, value), CommandFieldError);
    }
    // The euro sign is in the code page; blanks and accents are fine.
    EXPECT_TRUE(PortalCommand::isSendable(QStringLiteral("Città € 2")));
}

TEST(PortalCommand, ARefusedPasswordIsNeverShownInTheMessage)
{
    try {
        PortalCommand::loginAgenzia(QStringLiteral("rossi"), QStringLiteral("segreta|x"));
        FAIL() << "not refused";
    } catch (const CommandFieldError &error) {
        // The error names the password field but never repeats the refused value.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("La Password")));
        EXPECT_FALSE(error.message().contains(QStringLiteral("segreta")));
    }
}

TEST(AgencyLogin, ReplyFieldsAreReadByPosition)
{
    // The reply's fields are split at bars in the order id, flag, name, maximum. "S" means the
    // import is not done and "N" means it is done. A missing or non-numeric number reads as 0, and
    // a missing name reads as empty.
    const struct {
        QString reply;
        qint64 id;
        bool importDone;
        QString name;
        qint64 maximum;
    } cases[] = {
        {QStringLiteral("42|S|Agenzia Rossi|10"), 42, false, QStringLiteral("Agenzia Rossi"), 10},
        {QStringLiteral("42|N|Agenzia Rossi|10|"), 42, true, QStringLiteral("Agenzia Rossi"), 10},
        {QStringLiteral("42|S|Rossi"), 42, false, QStringLiteral("Rossi"), 0},
        {QStringLiteral("42|S|Rossi|tanti"), 42, false, QStringLiteral("Rossi"), 0},
        {QStringLiteral("0|||"), 0, false, QString(), 0},
        {QStringLiteral("sconosciuto"), 0, false, QString(), 0},
        {QString(), 0, false, QString(), 0},
    };
    for (const auto &c : cases) {
        const AgencyLogin login = AgencyLogin::parse(c.reply);
        EXPECT_EQ(login.agencyId, c.id) << qPrintable(c.reply);
        EXPECT_EQ(login.knownAgency(), c.id != 0) << qPrintable(c.reply);
        EXPECT_EQ(login.importDone(), c.importDone) << qPrintable(c.reply);
        EXPECT_EQ(login.agencyName, c.name) << qPrintable(c.reply);
        EXPECT_EQ(login.maximumListings, c.maximum) << qPrintable(c.reply);
    }
    // Only a positive id counts as known, so -3 is treated like 0.
    EXPECT_FALSE(AgencyLogin::parse(QStringLiteral("-3|S|x|1")).knownAgency());
}

TEST(PortalMediaReply, PhotoAndVideoFieldsAreSplitAtTheSectionSign)
{
    // The field order is file, caption, bytes, height, width, sent, floor plan, main, so height
    // comes before width.
    const PortalPhotoReply photo =
        PortalPhotoReply::parse("foto\\1234\\casa.jpg" + S + "Soggiorno" + S + "2048" + S + "480" +
                                S + "640" + S + "S" + S + "N" + S + "S");
    EXPECT_EQ(photo.serverFile, QStringLiteral("foto\\1234\\casa.jpg"));
    EXPECT_EQ(photo.caption, QStringLiteral("Soggiorno"));
    EXPECT_EQ(photo.bytes, 2048);
    EXPECT_EQ(photo.height, 480);
    EXPECT_EQ(photo.width, 640);
    EXPECT_EQ(photo.sent, QStringLiteral("S"));
    EXPECT_EQ(photo.floorPlan, QStringLiteral("N"));
    EXPECT_EQ(photo.main, QStringLiteral("S"));

    // An empty caption is accepted, the non-numeric "molti" reads as 0 bytes, and fields past the
    // end read as 0 or empty.
    const PortalPhotoReply odd = PortalPhotoReply::parse("a.jpg" + S + "" + S + "molti");
    EXPECT_EQ(odd.bytes, 0);
    EXPECT_EQ(odd.width, 0);
    EXPECT_EQ(odd.main, QString());

    // The video fields are, in order, file, title, link, embedded code and sent.
    const PortalVideoReply video = PortalVideoReply::parse(
        "v.jpg" + S + "Tour" + S + "http://v.it/1" + S + "<iframe>" + S + "N");
    EXPECT_EQ(video.serverFile, QStringLiteral("v.jpg"));
    EXPECT_EQ(video.title, QStringLiteral("Tour"));
    EXPECT_EQ(video.link, QStringLiteral("http://v.it/1"));
    EXPECT_EQ(video.embeddedCode, QStringLiteral("<iframe>"));
    EXPECT_EQ(video.sent, QStringLiteral("N"));
}

TEST(PortalServerPaths, FoldersArePaddedAndMediaShareTheZeroFolder)
{
    // The agency folder is padded to 4 digits and the listing folder to 8. Media always use
    // listing folder 00000000, which is also where listing 0 puts its XML.
    EXPECT_EQ(PortalServerPaths::mediaFile(42, QStringLiteral("casa1.jpg")),
              QStringLiteral("0042\\00000000\\casa1.jpg"));
    EXPECT_EQ(PortalServerPaths::xmlFile(42, 1234, QStringLiteral("0000000007.xml")),
              QStringLiteral("0042\\00001234\\0000000007.xml"));
    EXPECT_EQ(PortalServerPaths::xmlFile(42, 0, QStringLiteral("1.xml")),
              QStringLiteral("0042\\00000000\\1.xml"));
    // An id longer than four digits is kept whole rather than cut.
    EXPECT_EQ(PortalServerPaths::agencyFolder(123456), QStringLiteral("123456"));
}

TEST(SupportCommand, TheRequestKeepsItsLineBreaksAndCannotShiftTheFields)
{
    // A lone LF becomes CR LF, while an existing CR LF stays single.
    EXPECT_EQ(SupportCommand::richiestaAssistenza(
                  QStringLiteral("Agenzia Rossi"), QStringLiteral("01234567890"),
                  QStringLiteral("info@rossi.it"), QStringLiteral("Stampa"),
                  QStringLiteral("Riga uno\nRiga due\r\nRiga tre")),
              "RichiestaAssistenza|Agenzia Rossi" + S + "01234567890" + S + "info@rossi.it" + S +
                  "Stampa" + S + "Riga uno\r\nRiga due\r\nRiga tre|");
    // A bar becomes a broken bar (U+00A6) and a section sign becomes the letter S, so no field can
    // shift. Empty fields stay empty between their separators.
    EXPECT_EQ(SupportCommand::richiestaAssistenza(QStringLiteral("A|B"), QString(), QString(),
                                                  "art. 3 " + S, QStringLiteral("x | y")),
              "RichiestaAssistenza|A\u00A6B" + S + S + S + "art. 3 S" + S + "x \u00A6 y|");
}
