/*
 * Checks ScriptedPrompter, which installs itself as the process prompter while it lives and
 * records every prompt. It answers from a queue of replies, button numbers and passwords. A
 * question with no queued answer, or answered with a reply not on its box, raises a non-fatal
 * gtest failure. Nested instances hand the process prompter back in reverse order as they are
 * destroyed.
 */
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using desk::common::MessageIcon;
using desk::common::prompter;
using desk::common::Reply;

namespace {

TEST(ScriptedPrompterTest, RecordsAndAnswersThroughTheProcessPrompter)
{
    tests::ScriptedPrompter scripted;
    // Answers are used in order: No for the yes/no question, button 3 for the custom box, then one
    // accepted and one cancelled password. error() takes no answer.
    scripted.queueReply(Reply::No);
    scripted.queueButton(3);
    scripted.queuePassword(QStringLiteral("SEGRETO"));
    scripted.queuePasswordCancel();

    prompter().error(QStringLiteral("Annuncio"), QStringLiteral("Manca il prezzo"));
    EXPECT_FALSE(prompter().askYesNo(QStringLiteral("Annuncio"),
                                     QStringLiteral("Eliminare l'annuncio?"), Reply::No,
                                     MessageIcon::Warning));
    EXPECT_EQ(prompter().showMessageBox(QStringLiteral("Importazione"), QStringLiteral("?"),
                                        QStringLiteral("Sì;No;Sì per tutti;No per tutti;Annulla"),
                                        48),
              3);
    EXPECT_TRUE(prompter().askPassword(QStringLiteral("ZELK"), QStringLiteral("segreto")));
    EXPECT_FALSE(prompter().askPassword(QStringLiteral("ZELK"), QStringLiteral("segreto")));

    // There are five prompts, because the error box is recorded even though it used no answer.
    ASSERT_EQ(scripted.prompts().size(), 5u);
    const auto &error = scripted.prompts()[0];
    EXPECT_EQ(error.icon, MessageIcon::Error);
    EXPECT_EQ(error.text, QStringLiteral("Manca il prezzo"));
    const auto &deletion = scripted.prompts()[1];
    EXPECT_EQ(deletion.title, QStringLiteral("Annuncio"));
    EXPECT_EQ(deletion.icon, MessageIcon::Warning);
    EXPECT_EQ(deletion.defaultReply, Reply::No);
    EXPECT_EQ(scripted.prompts()[2].boxIcon, 48);
    EXPECT_EQ(scripted.last().kind, tests::ScriptedPrompter::Kind::Password);
    EXPECT_EQ(scripted.last().expectedPassword, QStringLiteral("segreto"));
    // Every queued answer was consumed.
    EXPECT_EQ(scripted.pendingAnswers(), 0u);
}

TEST(ScriptedPrompterTest, RestoresPreviousPrompter)
{
    desk::common::Prompter *before = &prompter();
    {
        tests::ScriptedPrompter outer;
        {
            tests::ScriptedPrompter inner;
            EXPECT_EQ(&prompter(), &inner);
        }
        EXPECT_EQ(&prompter(), &outer);
    }
    EXPECT_EQ(&prompter(), before);
}

TEST(ScriptedPrompterTest, UnansweredQuestionFailsAndGetsDefault)
{
    tests::ScriptedPrompter scripted;
    // This is static because the statement inside EXPECT_NONFATAL_FAILURE cannot refer to
    // non-static locals.
    static bool answer;
    answer = true;
    EXPECT_NONFATAL_FAILURE(answer = prompter().askYesNo(QStringLiteral("Annuncio"),
                                                         QStringLiteral("Eliminare?"), Reply::No,
                                                         MessageIcon::Warning),
                            "no reply queued");
    // The unanswered question falls back to its default reply No, hence false.
    EXPECT_FALSE(answer);
}

TEST(ScriptedPrompterTest, ReplyNotOnTheBoxFails)
{
    tests::ScriptedPrompter scripted;
    // Cancel is not among Yes and No, so answering with it must be reported.
    scripted.queueReply(Reply::Cancel);
    EXPECT_NONFATAL_FAILURE(prompter().askYesNo(QStringLiteral("T"), QStringLiteral("?")),
                            "not a button");
}

} // namespace
