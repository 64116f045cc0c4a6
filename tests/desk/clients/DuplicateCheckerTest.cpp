/*
 * Exercises DuplicateChecker on four stored clients. It covers the contains-counts for
 * descriptions and e-mails, the whole-digit phone match, the refusal of text with no Cp1252 form,
 * and the static message and LIKE-pattern builders. The table tests run every case in one
 * transaction and name the failing case in the message. When excludeRossi is set, Rossi's ID is
 * passed as the record to leave out; otherwise 0 is passed.
 */
#include "desk/clients/DuplicateChecker.h"
#include "platform/db/Transaction.h"
#include "platform/text/Cp1252.h"
#include "tests/desk/clients/ClientFixture.h"

#include <vector>

namespace {

using desk::clients::ClientRecord;
using desk::clients::DuplicateChecker;
using platform::db::Transaction;

class DuplicateCheckerTest : public tests::ClientFixture {
protected:
    // The phones spread the cases: Rossi has digits in phone 1, D'Angelo in phone 2 beside a
    // digitless phone 3, Città in phone 3 with a slash, and 100% Immobili has only blanks.
    void SetUp() override
    {
        ClientRecord rossi;
        rossi.descr = QStringLiteral("ROSSI MARIO");
        rossi.telefono1 = QStringLiteral("049-123 456");
        rossi.email = QStringLiteral("mario.rossi@example.it");
        m_rossi = addClient(rossi);

        ClientRecord dangelo;
        dangelo.descr = QStringLiteral("D'ANGELO LUCIA");
        dangelo.telefono2 = QStringLiteral("+39 333 1234567");
        dangelo.telefono3 = QStringLiteral("-");
        dangelo.email = QStringLiteral("lucia_dangelo@example.it");
        m_dangelo = addClient(dangelo);

        ClientRecord citta;
        citta.descr = QStringLiteral("CITTÀ DEL SOLE SRL");
        citta.telefono3 = QStringLiteral("055/1234");
        citta.email = QStringLiteral("info@cittàdelsole.it");
        m_citta = addClient(citta);

        // Phones without digits: blanks, and none at all.
        ClientRecord percento;
        percento.descr = QStringLiteral("100% IMMOBILI");
        percento.telefono1 = QStringLiteral("  ");
        percento.email = QStringLiteral("cento@immobili.it");
        m_percento = addClient(percento);
    }

    int m_rossi = 0;
    int m_dangelo = 0;
    int m_citta = 0;
    int m_percento = 0;
};

struct CountCase {
    const char *name;
    DuplicateChecker::Kind kind;
    QString text;
    bool excludeRossi;
    int expected;
};

TEST_F(DuplicateCheckerTest, ContainsCountsTable)
{
    // longEmail is 116 'x' plus '@example.it', 127 characters. Like the 200-letter name, it
    // contains no stored value, so both expect 0.
    const QString longName(200, QLatin1Char('A'));
    const QString longEmail = QString(116, QLatin1Char('x')) + QStringLiteral("@example.it");
    using K = DuplicateChecker::Kind;
    // Worked example: 'I' with Rossi excluded counts D'ANGELO LUCIA, CITTÀ DEL SOLE SRL and 100%
    // IMMOBILI, so 3. '@EXAMPLE.IT' finds the two example.it addresses whatever the case. Percent,
    // underscore and backslash count only where they literally occur.
    const std::vector<CountCase> cases = {
        {"one word of a longer name", K::Description, QStringLiteral("ROSSI"), false, 1},
        {"typed in lower case", K::Description, QStringLiteral("mario"), false, 1},
        {"own record not counted", K::Description, QStringLiteral("ROSSI MARIO"), true, 0},
        {"others still counted", K::Description, QStringLiteral("I"), true, 3},
        {"apostrophe", K::Description, QStringLiteral("D'ANGELO"), false, 1},
        {"accented, typed lower", K::Description, QStringLiteral("città"), false, 1},
        {"percent is text", K::Description, QStringLiteral("%"), false, 1},
        {"percent inside a word", K::Description, QStringLiteral("100%"), false, 1},
        {"underscore is text", K::Description, QStringLiteral("R_SSI"), false, 0},
        {"backslash is text", K::Description, QStringLiteral("\\"), false, 0},
        {"longer than the column", K::Description, longName, false, 0},
        {"domain of two", K::Email, QStringLiteral("@EXAMPLE.IT"), false, 2},
        {"domain, own excluded", K::Email, QStringLiteral("@example.it"), true, 1},
        {"underscore matches itself", K::Email, QStringLiteral("lucia_dangelo"), false, 1},
        {"underscore is no wildcard", K::Email, QStringLiteral("mario_rossi"), false, 0},
        {"accented e-mail", K::Email, QStringLiteral("CITTÀDELSOLE"), false, 1},
        {"128-character e-mail", K::Email, longEmail, false, 0},
    };
    Transaction t(m_db.db());
    DuplicateChecker checker(t);
    for (const CountCase &c : cases) {
        // With excludeRossi false the ID passed is 0, which every case expects to leave all
        // clients counted.
        const int exclude = c.excludeRossi ? m_rossi : 0;
        const int count = c.kind == K::Description
                              ? checker.countSimilarDescriptions(c.text, exclude)
                              : checker.countSimilarEmails(c.text, exclude);
        EXPECT_EQ(count, c.expected) << c.name;
    }
}

struct PhoneCase {
    const char *name;
    QString phone;
    bool excludeRossi;
    bool expected;
};

TEST_F(DuplicateCheckerTest, PhoneDigitsTable)
{
    // Phones match only when their digit strings are equal as a whole. '(049) 123.456' reduces to
    // 049123456 like Rossi's '049-123 456'. '333 1234567' differs from D'Angelo's 393331234567,
    // and '1234' is only part of a number. Text without digits matches nothing, not even the blank
    // or '-' phones.
    const std::vector<PhoneCase> cases = {
        {"same digits, other separators", QStringLiteral("(049) 123.456"), false, true},
        {"own record not counted", QStringLiteral("049123456"), true, false},
        {"second phone column", QStringLiteral("+39 333 1234567"), false, true},
        {"third phone column", QStringLiteral("0551234"), false, true},
        {"digits compared whole: no prefix", QStringLiteral("333 1234567"), false, false},
        {"part of a number", QStringLiteral("1234"), false, false},
        // Regression: a phone without digits matched every client with a digitless or empty
        // phone.
        {"digitless phone", QStringLiteral("-"), false, false},
        {"blanks only", QStringLiteral("   "), false, false},
        {"empty", QString(), false, false},
    };
    Transaction t(m_db.db());
    DuplicateChecker checker(t);
    for (const PhoneCase &c : cases)
        EXPECT_EQ(checker.phoneExistsElsewhere(c.phone, c.excludeRossi ? m_rossi : 0), c.expected)
            << c.name;
}

TEST_F(DuplicateCheckerTest, TextOutsideCp1252IsRefusedWithAMessage)
{
    Transaction t(m_db.db());
    DuplicateChecker checker(t);
    // The try/catch, rather than EXPECT_THROW, lets the test read the EncodingError message. The
    // text holds letters with no Cp1252 form.
    try {
        checker.countSimilarDescriptions(QStringLiteral("ŁÓDŹ"), 0);
        FAIL() << "no error";
    } catch (const platform::text::EncodingError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("non può essere memorizzato")));
    }
}

TEST(DuplicateCheckerMessages, CountsAndPattern)
{
    using K = DuplicateChecker::Kind;
    // With a count of 1 the message is singular and names no number; with 3 it is plural and
    // states the count.
    EXPECT_EQ(DuplicateChecker::similarMessage(1, K::Description),
              QStringLiteral("Esiste un altro cliente con una descrizione simile. Si prega di "
                             "controllare il valore immesso per evitare duplicazioni"));
    EXPECT_EQ(DuplicateChecker::similarMessage(3, K::Email),
              QStringLiteral("Esistono altri 3 clienti con una EMail simile. Si prega di "
                             "controllare il valore immesso per evitare duplicazioni"));
    EXPECT_EQ(DuplicateChecker::containsPattern(QStringLiteral("a_b%c\\")),
              QStringLiteral("%A\\_B\\%C\\\\%"));
}

} // namespace
