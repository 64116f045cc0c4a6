/*
 * Checks ImportMediaBudget, which decides before each photo or video download whether one more
 * file of the largest allowed size may come. A file is refused when the bytes already spent in the
 * run plus one largest file would pass the run's budget. It is also refused when the free disk
 * space minus one largest file would fall below a floor. The table test calls spend and then
 * nextFile on a fresh budget per case, and the second test checks the Italian text that refusal
 * builds for each verdict.
 */
#include "outbound/portal/ImportMediaBudget.h"
#include "outbound/portal/PortalLimits.h"

#include <gtest/gtest.h>

using outbound::portal::ImportMediaBudget;
using Verdict = outbound::portal::ImportMediaBudget::Verdict;

namespace {

// One mebibyte (1,048,576 bytes); every case is written in MiB so that the one-byte edges stay
// readable.
constexpr qint64 kMiB = qint64(1) << 20;

// Regression: an import took photos and previews for as long as the server sent them, up to
// filling the shared disk.
TEST(ImportMediaBudget, TheNextFileComesOnlyWithinTheRunsBudgetAndAboveTheDisksFloor)
{
    // As the cases bear out: a run budget of 100 MiB, a largest file of 10 MiB and a disk floor of
    // 50 MiB. So 90 MiB spent plus 10 equals 100 exactly and passes, 60 MiB free minus 10 leaves
    // exactly 50 and passes, and one byte further either way is refused.
    const ImportMediaBudget::Limits limits{100 * kMiB, 10 * kMiB, 50 * kMiB};
    // When both limits are broken at once, the run budget is the reason given; with no free-space
    // figure, only the run budget is checked.
    const struct {
        const char *name;
        qint64 spent;
        std::optional<qint64> free;
        Verdict verdict;
    } cases[] = {
        {"nothing yet", 0, 1000 * kMiB, Verdict::Allowed},
        {"a largest file still fits the budget", 90 * kMiB, 1000 * kMiB, Verdict::Allowed},
        {"a largest file would pass the budget", 90 * kMiB + 1, 1000 * kMiB,
         Verdict::RunBudgetSpent},
        {"budget spent, disk full too", 100 * kMiB, 0, Verdict::RunBudgetSpent},
        {"the floor kept after a largest file", 0, 60 * kMiB, Verdict::Allowed},
        {"the floor broken by a largest file", 0, 60 * kMiB - 1, Verdict::DiskFull},
        {"no free space", 0, 0, Verdict::DiskFull},
        {"free space unknown", 0, std::nullopt, Verdict::Allowed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new budget for each case, so no bytes spent by one case carry into the next.
        ImportMediaBudget budget(limits);
        budget.spend(c.spent);
        EXPECT_EQ(budget.nextFile(c.free), c.verdict);
    }
}

TEST(ImportMediaBudget, ARefusalSaysWhyAndHowToGoOn)
{
    // Default limits, as the message shows: a 4096 MiB run budget. After 4090 MiB only 6 MiB are
    // left, less than one largest file, so the next file is refused.
    ImportMediaBudget budget;
    budget.spend(4090 * kMiB);
    EXPECT_EQ(budget.nextFile(std::nullopt), Verdict::RunBudgetSpent);
    EXPECT_EQ(budget.refusal(Verdict::RunBudgetSpent, std::nullopt),
              QStringLiteral("Questa importazione ha scaricato 4090 MiB di foto e video: "
                             "un altro file supererebbe il massimo di 4096 MiB per "
                             "un'importazione, che si interrompe qui.\r\rLe foto e i video già "
                             "scaricati restano: per il resto, ripetere l'importazione "
                             "mantenendo gli annunci già scaricati."));
    // With the default disk rule, 1000 MiB free is below the 1088 needed, which is the 1024 MiB
    // floor plus 64 MiB for one largest file; so even a budget with nothing spent refuses.
    const ImportMediaBudget fresh;
    EXPECT_EQ(fresh.nextFile(1000 * kMiB), Verdict::DiskFull);
    EXPECT_TRUE(fresh.refusal(Verdict::DiskFull, 1000 * kMiB)
                    .startsWith(QStringLiteral("Sul disco della cartella delle foto restano 1000 "
                                               "MiB liberi: per un altro file ne servono almeno "
                                               "1088, perché ne restino liberi 1024.")));
}

} // namespace
