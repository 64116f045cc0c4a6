/*
 * Checks isNewerVersion against a table of server and own version strings, each paired with the
 * expected answer.
 */
#include "desk/updates/VersionText.h"

#include <gtest/gtest.h>

using desk::updates::isNewerVersion;

TEST(VersionText, VersionsCompareByTheirDottedNumbers)
{
    const struct {
        const char *server;
        const char *own;
        // Expected result: every malformed server string expects false, and trailing zero parts,
        // as in 1.2.0 against 1.2, count as equal.
        bool newer;
    } cases[] = {
        {"1.10", "1.9", true}, // in character order 1.10 would be the smaller
        {"1.9", "1.10", false},        {"1.2.3", "1.2.3", false},
        {"1.2.0", "1.2", false},       {"1.2", "1.2.0", false},
        {"1.2.1", "1.2", true},        {"2", "1.99.99", true},
        {"1.0.0.10", "1.0.0.9", true}, {" 1.3 ", "1.2", true},
        {"01.3", "1.2", true},         {"", "1.2", false},
        {"abc", "1.2", false},         {"1.x", "1.2", false},
        {"1..3", "1.2", false},        {"1.3.", "1.2", false},
        {"-1", "1.2", false},          {"99999999999", "1.2", false}, // beyond 32 bits: no version
    };
    for (const auto &c : cases) {
        // The streamed pair names the failing row, which EXPECT_EQ alone would not show.
        EXPECT_EQ(isNewerVersion(QString::fromLatin1(c.server), QString::fromLatin1(c.own)),
                  c.newer)
            << c.server << " against " << c.own;
    }
}
