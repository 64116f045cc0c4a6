/*
 * Checks the pieces the sending window builds on, each without a database or a mail server.
 * MessageTexts fills agency and client placeholders and lays out the e-mail and SMS texts with
 * CRLF lines and Italian number formats. PhotoForMail turns a wide photo into a temporary JPEG
 * copy that goes away with the object, and leaves other photos as they are. SendLog::problem
 * refuses entries the log columns could not hold before anything is sent. The gateway password's
 * stored form round trips, and an unmarked value is read unchanged.
 */
#include "outbound/messaging/MessageTexts.h"
#include "desk/media/PhotoForMail.h"
#include "outbound/messaging/SendLog.h"
#include "tests/support/TempDir.h"

#include "desk/common/GatewayPassword.h"
#include "desk/common/StoredPassword.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace outbound::messaging;
using desk::media::PhotoForMail;

namespace {

// Price 1234567.6 appears as 1.234.568, rounded with dot grouping, and the 85.5 area as 85,5.
ListingValues listing()
{
    ListingValues l;
    l.reference = QStringLiteral("V-1");
    l.town = QStringLiteral("MILANO");
    l.propertyType = QStringLiteral("Appartamento");
    l.listingType = QStringLiteral("Vendita");
    l.area = 85.5;
    l.price = 1234567.6;
    l.priceNote = QStringLiteral("trattabili");
    l.description = QStringLiteral("Descrizione");
    return l;
}

} // namespace

TEST(MessageTexts, PlaceholdersInAnyCaseEveryOccurrence)
{
    EXPECT_EQ(MessageTexts::withAgency(QStringLiteral("#NOME_AGENZIA# e #nome_agenzia#"),
                                       QStringLiteral("Casa")),
              QStringLiteral("Casa e Casa"));
    EXPECT_EQ(
        MessageTexts::withClient(QStringLiteral("%cliente%, %CLIENTE%"), QStringLiteral("Ada")),
        QStringLiteral("Ada, Ada"));
}

TEST(MessageTexts, EmailComposition)
{
    // The template's bare \n becomes \r\n. A blank line separates the greeting from the fields and
    // the fields from the description.
    EXPECT_EQ(MessageTexts::emailText(QStringLiteral("Caro %cliente%\nsaluti"),
                                      QStringLiteral("Ada"), listing()),
              QStringLiteral("Caro Ada\r\nsaluti\r\n\r\nRiferimento: V-1\r\nComune: MILANO\r\n"
                             "Tipologia Immobile: Appartamento\r\nTipologia Annuncio: Vendita\r\n"
                             "Superficie MQ: 85,5\r\nPrezzo: Euro 1.234.568 trattabili\r\n\r\n"
                             "Descrizione\r\n"));
}

TEST(MessageTexts, SmsCompositionUsesTheLocalityInsteadOfTheTown)
{
    ListingValues l = listing();
    // Without a locality the SMS uses the town on a Comune line, even with an empty template and
    // client.
    EXPECT_TRUE(MessageTexts::smsText({}, {}, l).contains(QStringLiteral("Comune: MILANO\r\n")));
    l.locality = QStringLiteral("Brera");
    const QString text = MessageTexts::smsText(QStringLiteral("Ciao"), {}, l);
    // A locality replaces the Comune line. The SMS uses shorter labels and leaves out the listing
    // type and the description.
    EXPECT_EQ(text, QStringLiteral("Ciao\r\nRif.: V-1\r\nLocalità: Brera\r\nTipo Immobile: "
                                   "Appartamento\r\nMQ: 85,5\r\nPrezzo: Euro 1.234.568 "
                                   "trattabili\r\n"));
}

// A 1600x1200 PNG travels as an 800x600 JPEG named Foto.jpg. Two objects on the same file get
// different copies.
TEST(PhotoForMail, WidePhotoTravelsAsAUniqueJpegCopyDeletedAfterwards)
{
    tests::TempDir dir;
    const QString png = dir.file(QStringLiteral("grande.png"));
    QImage(1600, 1200, QImage::Format_RGB32).save(png, "PNG");
    QString copy;
    {
        PhotoForMail a(png);
        PhotoForMail b(png);
        ASSERT_TRUE(a.isTemporaryCopy());
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(a.attachmentName(), QStringLiteral("Foto.jpg"));
        QImage scaled;
        ASSERT_TRUE(scaled.load(a.path(), "JPEG"));
        EXPECT_EQ(scaled.size(), QSize(800, 600));
        copy = a.path();
    }
    // Destroying the object removes its copy and leaves the original file in place.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(png));
}

TEST(PhotoForMail, NarrowPhotoIsTheStoredFileAndAMissingOneNoAttachment)
{
    tests::TempDir dir;
    const QString jpg = dir.file(QStringLiteral("piccola.jpg"));
    // An 800-wide photo is not scaled, unlike the 1600-wide one above.
    QImage(800, 300, QImage::Format_RGB32).save(jpg, "JPEG");
    {
        PhotoForMail photo(jpg);
        EXPECT_EQ(photo.path(), jpg);
        EXPECT_FALSE(photo.isTemporaryCopy());
        EXPECT_EQ(photo.attachmentName(), QStringLiteral("piccola.jpg"));
    }
    EXPECT_TRUE(QFileInfo::exists(jpg));
    // A missing file gives an empty path, so no attachment is added.
    EXPECT_TRUE(PhotoForMail(dir.file(QStringLiteral("manca.jpg"))).path().isEmpty());
}

// Values too long for their column used to be refused by the database after the message left.
TEST(SendLog, ProblemsAreFoundBeforeSending)
{
    // Exactly 64 characters of recipient and 128 of subject pass; one more of either is a problem.
    SendLogEntry ok;
    ok.recipient = QString(64, QLatin1Char('a'));
    ok.subject = QString(128, QLatin1Char('s'));
    EXPECT_TRUE(SendLog::problem(ok).isEmpty());
    SendLogEntry longRecipient = ok;
    longRecipient.recipient += QLatin1Char('a');
    EXPECT_FALSE(SendLog::problem(longRecipient).isEmpty());
    SendLogEntry longSubject = ok;
    longSubject.subject += QLatin1Char('s');
    EXPECT_FALSE(SendLog::problem(longSubject).isEmpty());
    // A body holding the emoji is refused as well.
    SendLogEntry emoji = ok;
    emoji.body = QString::fromUtf8("Ciao \xF0\x9F\x98\x80");
    EXPECT_FALSE(SendLog::problem(emoji).isEmpty());
}

TEST(GatewayPassword, StoredFormRoundTripsAndAPlainOldValueIsReadAsItIs)
{
    const QString stored = desk::common::toStoredGatewayPassword(QStringLiteral("segreta"));
    EXPECT_TRUE(stored.startsWith(QString::fromLatin1(desk::common::kGatewayPasswordMark)));
    EXPECT_FALSE(stored.contains(QStringLiteral("segreta")));
    EXPECT_EQ(desk::common::fromStoredGatewayPassword(stored), QStringLiteral("segreta"));
    EXPECT_EQ(desk::common::fromStoredGatewayPassword(QStringLiteral("vecchia")),
              QStringLiteral("vecchia"));
    // An empty password stays empty and gets no mark.
    EXPECT_TRUE(desk::common::toStoredGatewayPassword({}).isEmpty());
}
