/*
 * Checks that MailClientLauncher hands a draft to the mail client as separate arguments, --utf8
 * first, then subject, body and --bcc options, then the addresses, as recorded by
 * MailClientStandIn. Addresses that fail the plain-address check, in the recipients or the blind
 * copies, throw NetError with BadMessage and no call is recorded.
 */
#include "platform/net/MailClientLauncher.h"
#include "platform/net/NetError.h"
#include "tests/platform/net/MailClientStandIn.h"

#include <gtest/gtest.h>

using platform::net::MailClientLauncher;
using platform::net::MailDraft;
using platform::net::NetError;

TEST(MailClientLauncher, HandsTheDraftOverAsAnArgumentList)
{
    tests::MailClientStandIn standIn;
    // Quotes, $( ), ;, backticks and CRLF must arrive unchanged, one argument each.
    MailDraft draft{{QStringLiteral("a@example.it"), QStringLiteral("b@example.it")},
                    QStringLiteral("Richiesta \"urgente\" $(rm -rf ~) l'offerta"),
                    QStringLiteral("Riga 1\r\nRiga 2 ; `id`")};
    MailClientLauncher().compose(draft);
    // The test waits for the recorded call instead of reading calls() right after compose.
    ASSERT_TRUE(standIn.waitForCalls(1));
    EXPECT_EQ(standIn.calls().first(), (QStringList{"--utf8", "--subject", draft.subject, "--body",
                                                    draft.body, "a@example.it", "b@example.it"}));
}

TEST(MailClientLauncher, EmptySubjectAndBodyAreLeftOut)
{
    // An empty subject or body drops both the option and its value.
    EXPECT_EQ(MailClientLauncher::arguments({{QStringLiteral("a@example.it")}, {}, {}}),
              (QStringList{"--utf8", "a@example.it"}));
}

// An address could otherwise become an option of xdg-email or a field of its mailto link.
TEST(MailClientLauncher, RefusesAddressesThatAreNotPlainAddresses)
{
    tests::MailClientStandIn standIn;
    // A leading --, a ? part, a space and a missing @ each throw.
    for (const char *bad :
         {"--attach=/etc/passwd", "a@b.it?attach=/etc/passwd", "a b@c.it", "nessuno"}) {
        try {
            MailClientLauncher().compose({{QString::fromLatin1(bad)}, {}, {}});
            ADD_FAILURE() << bad;
        } catch (const NetError &e) {
            EXPECT_EQ(e.kind(), NetError::Kind::BadMessage);
        }
    }
    // A draft with no recipient throws as well, and no call reaches the client anywhere in this
    // test.
    EXPECT_THROW(MailClientLauncher::arguments({}), NetError);
    EXPECT_TRUE(standIn.calls().isEmpty());
}

TEST(MailClientLauncher, BlindCopiesGoAsBccOptionsAndAreCheckedToo)
{
    const MailDraft draft{{QStringLiteral("agenzia@example.it")}, {}, {}};
    const QStringList bcc{QStringLiteral("a@example.it"), QStringLiteral("b@example.it")};
    EXPECT_EQ(MailClientLauncher::arguments(draft, bcc),
              (QStringList{"--utf8", "--bcc", "a@example.it", "--bcc", "b@example.it",
                           "agenzia@example.it"}));
    // No recipient but two blind copies: 5 is --utf8 plus two --bcc pairs, so blind copies alone
    // are enough.
    EXPECT_EQ(MailClientLauncher::arguments({{}, {}, {}}, bcc).size(), 5);
    EXPECT_THROW(MailClientLauncher::arguments(draft, {QStringLiteral("--attach=/etc/passwd")}),
                 NetError);
}
