// The process-wide prompter of a program that installed none.
#include "desk/common/Prompter.h"

#include <gtest/gtest.h>

#include <string>

using desk::common::MessageIcon;
using desk::common::prompter;
using desk::common::Reply;

namespace {

// Nothing waits on a box that nobody sees: the box goes to the standard error, and each
// question takes its safe answer.
TEST(PrompterTest, WithNoneInstalledBoxesGoToStandardErrorWithTheirSafeAnswers)
{
    ASSERT_EQ(desk::common::setPrompter(nullptr), nullptr);
    testing::internal::CaptureStderr();
    prompter().error(QStringLiteral("Annuncio"), QStringLiteral("Manca il prezzo"));
    EXPECT_TRUE(prompter().askYesNo(QStringLiteral("Richiesta"), QStringLiteral("Continuare?")));
    EXPECT_FALSE(prompter().askYesNo(QStringLiteral("Annuncio"),
                                     QStringLiteral("Eliminare l'annuncio?"), Reply::No,
                                     MessageIcon::Warning));
    EXPECT_EQ(prompter().askYesNoCancel(QStringLiteral("Cliente"), QStringLiteral("Salvare?"),
                                        Reply::Cancel),
              Reply::Cancel);
    EXPECT_EQ(prompter().showMessageBox(QStringLiteral("Importazione"), QStringLiteral("?"),
                                        QStringLiteral("Sì;No;Annulla"), 32),
              3);
    EXPECT_FALSE(prompter().askPassword(QStringLiteral("ZELK"), QStringLiteral("segreto")));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Annuncio: Manca il prezzo"), std::string::npos) << said;
    EXPECT_NE(said.find("Importazione: ?"), std::string::npos) << said;
}

} // namespace
