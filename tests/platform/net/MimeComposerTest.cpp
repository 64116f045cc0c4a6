/*
 * Tests the bytes MimeComposer produces for a small sample message and a fixed date: header
 * format, encoded words for non-ASCII text, quoted-printable bodies, base64 attachments, refusal
 * of injected line breaks and bad addresses, and the folding of every header line within 78
 * characters. The helper refusal turns a compose call into the NetError kind it throws.
 */
#include "platform/net/MimeComposer.h"
#include "platform/net/NetError.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

using platform::net::MailAddress;
using platform::net::MailMessage;
using platform::net::MimeComposer;
using platform::net::NetError;

namespace {

// A minimal valid message: one sender with a name, one recipient without, and a body already in
// CRLF lines; each test changes single fields of a copy.
MailMessage sample()
{
    MailMessage m;
    m.from = {QStringLiteral("Agenzia Casa"), QStringLiteral("info@agenzia.it")};
    m.to = {{QString(), QStringLiteral("cliente@example.it")}};
    m.subject = QStringLiteral("Nuova proposta");
    m.text = QStringLiteral("Gentile cliente,\r\nle proponiamo:\r\n");
    return m;
}

// An offset of 3600 seconds gives the "+0100" zone the Date header is expected to carry.
const QDateTime kDate(QDate(2025, 3, 14), QTime(9, 5, 7), QTimeZone(3600));

NetError::Kind refusal(const MailMessage &m)
{
    try {
        MimeComposer::compose(m, kDate);
    } catch (const NetError &e) {
        return e.kind();
    }
    // Returned also when compose throws nothing, so an expectation of BadMessage then fails.
    return NetError::Kind::Other;
}

} // namespace

TEST(MimeComposer, PlainMessageHasItsHeadersAndEveryLineEndsWithCrLfWithin78)
{
    const QByteArray bytes = MimeComposer::compose(sample(), kDate);
    EXPECT_TRUE(bytes.startsWith("Date: Fri, 14 Mar 2025 09:05:07 +0100\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nFrom: Agenzia Casa <info@agenzia.it>\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nTo: cliente@example.it\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nSubject: Nuova proposta\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nContent-Type: text/plain; charset=UTF-8\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n\r\nGentile cliente,\r\nle proponiamo:\r\n"));
    // Splitting at LF leaves each CRLF line with its CR at the end, so 79 bytes is 78 characters
    // plus the CR; only the piece after the final LF may be empty.
    for (const QByteArray &line : bytes.split('\n')) {
        EXPECT_LE(line.size(), 79);
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.endsWith('\r')) << line.constData();
        }
    }
}

TEST(MimeComposer, NonAsciiNamesAndSubjectsAreEncodedWords)
{
    MailMessage m = sample();
    m.from.name = QStringLiteral("Agenzia Città");
    m.subject = QStringLiteral("Già venduto? No: è libero");
    const QByteArray bytes = MimeComposer::compose(m, kDate);
    EXPECT_TRUE(bytes.contains("From: =?UTF-8?B?" +
                               QStringLiteral("Agenzia Città").toUtf8().toBase64() +
                               "?= <info@agenzia.it>\r\n"));
    EXPECT_TRUE(bytes.contains("Subject: =?UTF-8?B?"));
    // The accented text must not appear raw anywhere, subject included.
    EXPECT_FALSE(bytes.contains("Già"));
}

TEST(MimeComposer, QuotedPrintableKeepsLinesAndEncodesWhatMustBe)
{
    // As the expected bytes show: '=' becomes =3D, each of the two UTF-8 bytes of è becomes =XX, a
    // space before a line end becomes =20, and each bare LF becomes CRLF.
    EXPECT_EQ(MimeComposer::quotedPrintable(QStringLiteral("a=b è\nfine \n").toUtf8()),
              QByteArray("a=3Db =C3=A8\r\nfine=20\r\n"));
    const QByteArray longLine = MimeComposer::quotedPrintable(QByteArray(200, 'x'));
    for (const QByteArray &line : longLine.split('\n'))
        EXPECT_LE(line.size(), 77);
    // Deleting the soft line breaks, '=' before CRLF, must give the 200 bytes back unchanged.
    EXPECT_EQ(QByteArray(longLine).replace("=\r\n", ""), QByteArray(200, 'x'));
}

TEST(MimeComposer, AttachmentIsABase64PartWithItsNameAndType)
{
    tests::TempDir dir;
    QFile file(dir.file(QStringLiteral("casa.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 304 bytes in all, enough for their base64 to run past one 76-character line.
    const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(300, 'j');
    file.write(jpeg);
    file.close();
    MailMessage m = sample();
    m.attachments = {{file.fileName(), QStringLiteral("Foto.jpg")}};
    const QByteArray bytes = MimeComposer::compose(m, kDate);
    EXPECT_TRUE(bytes.contains("Content-Type: multipart/mixed;"));
    EXPECT_TRUE(bytes.contains(" boundary=\"=_zelk_"));
    EXPECT_TRUE(bytes.contains("Content-Type: image/jpeg; name=\"Foto.jpg\"\r\n"));
    EXPECT_TRUE(bytes.contains("Content-Disposition: attachment; filename=\"Foto.jpg\"\r\n"));
    // The first 76 characters of the file's base64 must appear unbroken in the output.
    EXPECT_TRUE(bytes.contains(jpeg.toBase64().left(76)));
}

// Header injection: a line break in a subject or name, or a doubtful address, is refused.
TEST(MimeComposer, RefusesHeaderInjectionAndBadAddresses)
{
    MailMessage subject = sample();
    subject.subject = QStringLiteral("Offerta\r\nBcc: tutti@example.it");
    EXPECT_EQ(refusal(subject), NetError::Kind::BadMessage);
    MailMessage name = sample();
    name.to.first().name = QStringLiteral("Mario\nBcc: x@y.it");
    EXPECT_EQ(refusal(name), NetError::Kind::BadMessage);
    MailMessage sender = sample();
    sender.from.name = QStringLiteral("Agenzia\r");
    EXPECT_EQ(refusal(sender), NetError::Kind::BadMessage);
    // Each of these is refused: no '@', a blank, two addresses in one, and a trailing LF or CR.
    for (const char *address :
         {"senza-chiocciola", "a b@c.it", "a@c.it,b@d.it", "a@c.it\n", "a@c.it\r"}) {
        MailMessage bad = sample();
        bad.to.first().address = QString::fromLatin1(address);
        EXPECT_EQ(refusal(bad), NetError::Kind::BadMessage) << address;
    }
    MailMessage none = sample();
    // A message with no recipient at all is refused as well.
    none.to.clear();
    EXPECT_EQ(refusal(none), NetError::Kind::BadMessage);
}

TEST(MimeComposer, MissingAttachmentIsRefusedBeforeAnythingIsSent)
{
    MailMessage m = sample();
    // This path cannot exist; compose must refuse it as a bad message.
    m.attachments = {{QStringLiteral("/nonexistent/zelk/foto.jpg"), QString()}};
    EXPECT_EQ(refusal(m), NetError::Kind::BadMessage);
}

// The header promised lines of at most 78 characters but wrote up to 85: the subject's first
// encoded word after "Subject: ", and a name's encoded word with its address behind it.
TEST(MimeComposer, EveryHeaderIsFoldedWithinTheLineLimit)
{
    tests::TempDir dir;
    QFile file(dir.file(QStringLiteral("p.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    MailMessage m = sample();
    // Long names with non-ASCII letters, a name with a comma, a long bare address and a cc push
    // each address header past one line.
    m.from.name = QStringLiteral("Agenzia Immobiliare Città di Forlì e Cesena Società Cooperativa");
    m.to = {{QStringLiteral("Nicolò Rossi"), QStringLiteral("nicolo.rossi.acquisti@example.it")},
            {QStringLiteral("Rossi, Mario e Figli"), QStringLiteral("mario@example.it")},
            {QString(), QStringLiteral("terzo.destinatario.lungo@sottodominio.example.it")}};
    m.cc = {{QStringLiteral("Ufficio Vendite della Sede Centrale dell'Agenzia di Forlì"),
             QStringLiteral("vendite@agenzia.it")}};
    // The three subjects cover different folding cases: accented text needing encoded words, plain
    // words, and one long word with no blank at all.
    for (const QString &subject :
         {QStringLiteral("Già venduto? No: è ancora libero, il trilocale di via Garibaldi a Forlì "
                         "con box auto e cantina, visite da lunedì"),
          QStringLiteral("Proposta per il trilocale di via Garibaldi con box auto e cantina, "
                         "visite da lunedi a venerdi dalle nove alle diciotto"),
          QStringLiteral(
              "Codice:ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOP"
              "QRSTUVWXYZ")}) {
        m.subject = subject;
        // Two long attachment names, one with blanks and accents and one with none, make the part
        // headers fold too.
        m.attachments = {{file.fileName(), QStringLiteral("Planimetria dell'appartamento di via "
                                                          "Garibaldi, piano terzo, Forlì.pdf")},
                         {file.fileName(), QStringLiteral("Planimetria_dell_appartamento_di_via_"
                                                          "Garibaldi_piano_terzo_scala_B.pdf")}};
        const QByteArray bytes = MimeComposer::compose(m, kDate);
        for (const QByteArray &line : bytes.split('\n')) {
            EXPECT_LE(line.size(), 79) << line.constData(); // 78 and the CR
            // Exactly one CR on each non-empty line means no stray bare CR inside a line and no
            // line missing its CR.
            EXPECT_EQ(line.count('\r'), line.isEmpty() ? 0 : 1) << line.constData();
        }
    }
}

TEST(MimeComposer, LongPlainSubjectFoldsAtItsBlanksAndUnfoldsToItself)
{
    MailMessage m = sample();
    m.subject = QStringLiteral("Proposta per il trilocale di via Garibaldi con box auto e "
                               "cantina,  visite da lunedi a venerdi dalle nove alle diciotto");
    const QByteArray bytes = MimeComposer::compose(m, kDate);
    // The +2 skips the CRLF before the field name, so the field starts at "Subject:".
    const qsizetype start = bytes.indexOf("\r\nSubject:") + 2;
    qsizetype end = bytes.indexOf("\r\n", start);
    // A CRLF followed by a blank is a fold: keep extending the field until a line break not
    // followed by a blank.
    while (bytes.at(end + 2) == ' ')
        end = bytes.indexOf("\r\n", end + 2);
    const QByteArray field = bytes.mid(start, end - start);
    EXPECT_GT(field.count("\r\n"), 0);
    for (const QByteArray &line : field.split('\n'))
        EXPECT_LE(line.size(), 78) << line.constData();
    // Unfolding by deleting only the CRLFs and keeping the blanks must give back exactly the
    // subject, its double space included; toLatin1 works because this subject is plain ASCII.
    EXPECT_EQ(QByteArray(field).replace("\r\n", ""), "Subject: " + m.subject.toLatin1());
}
