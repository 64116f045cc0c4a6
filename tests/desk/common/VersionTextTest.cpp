/*
 * Tests isNewerVersion and compareVersions. A version is compared part by part as numbers, missing
 * trailing parts count as zero, and surrounding blanks and leading zeros are accepted. Empty text,
 * letters, an empty part, a sign or a number beyond 32 bits make it no version. Then
 * isNewerVersion gives false and compareVersions gives nullopt, whichever side is at fault.
 */
#include "desk/common/VersionText.h"

#include <gtest/gtest.h>

using desk::common::compareVersions;
using desk::common::isNewerVersion;

TEST(VersionText, VersionsCompareByTheirDottedNumbers)
{
    const struct {
        const char *server;
        const char *own;
        bool newer;
    } cases[] = {
        {"1.10", "1.9", true}, // in character order 1.10 would be the smaller
        {"1.9", "1.10", false},
        {"1.2.3", "1.2.3", false},
        {"1.2.0", "1.2", false},
        {"1.2", "1.2.0", false},
        {"1.2.1", "1.2", true},
        {"2", "1.99.99", true},
        {"1.0.0.10", "1.0.0.9", true},
        {" 1.3 ", "1.2", true},
        {"01.3", "1.2", true},
        {"", "1.2", false},
        {"abc", "1.2", false},
        {"1.x", "1.2", false},
        {"1..3", "1.2", false},
        {"1.3.", "1.2", false},
        {"-1", "1.2", false},
        {"99999999999", "1.2", false}, // beyond 32 bits: no version
        // Regression: a running version that was no version compared by its characters, so
        // "2.0" was newer than "1.0-prova" and "9" than "": any offer could get through.
        {"2.0", "1.0-prova", false},
        {"9", "", false},
        {"1.3", "abc", false},
        {"1.3", "1..2", false},
        {"1.3", "99999999999", false},
        {"abc", "abc", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isNewerVersion(QString::fromLatin1(c.server), QString::fromLatin1(c.own)),
                  c.newer)
            << c.server << " against " << c.own;
    }
}

TEST(VersionText, ComparisonTellsOlderSameAndNewerAndRefusesWhatIsNoVersion)
{
    const struct {
        const char *a;
        const char *b;
        // The sign of a against b (-1 older, 0 same, 1 newer), or nullopt when either is no
        // version.
        std::optional<int> order;
    } cases[] = {
        {"1.0.0.9", "1.0.0.10", -1},  {"1.2", "1.2.0", 0},
        {"1.10", "1.9", 1},           {"0", "0.0.0", 0},
        {"1.2", "", std::nullopt},    {"", "1.2", std::nullopt},
        {"1.2", "1,2", std::nullopt}, {"v1.2", "1.2", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order)
            << c.a << " against " << c.b;
    }
}
