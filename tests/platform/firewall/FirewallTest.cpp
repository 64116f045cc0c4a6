/*
 * Checks findFirewallManager and the firewalld and ufw managers against FakeFirewall, asserting
 * the exact argument lists passed to each tool, that each opening queries before adding, and that
 * a rule already present is not added again. Failures are checked per tool through a parameterized
 * suite built from the fake's running and fail flags. subnetOf is checked on IPv4 and IPv6
 * prefixes, including out-of-range ones.
 */
#include "platform/firewall/FirewallError.h"
#include "platform/firewall/FirewallManager.h"
#include "platform/firewall/Firewalld.h"
#include "platform/firewall/LocalSubnets.h"
#include "platform/firewall/Ufw.h"

#include "tests/platform/firewall/FakeFirewall.h"

#include <gtest/gtest.h>

using platform::firewall::findFirewallManager;
using platform::firewall::FirewallError;
using platform::firewall::PortRule;
using platform::firewall::subnetOf;
using tests::FakeFirewall;

namespace {

// Both rules share interface eth7 and port 3050 and differ only in address family, so the rich
// rules differ in family ipv4 versus ipv6.
const PortRule kLan{QStringLiteral("192.168.10.0/24"), QStringLiteral("eth7"), 3050};
const PortRule kLan6{QStringLiteral("fd00:1::/64"), QStringLiteral("eth7"), 3050};

QString rich(const PortRule &rule)
{
    return platform::firewall::Firewalld::richRule(rule);
}

// Drops the tool name so expectations compare argument lists only, in call order.
std::vector<QStringList> argumentsOf(const std::vector<FakeFirewall::Call> &calls)
{
    std::vector<QStringList> result;
    for (const auto &call : calls)
        result.push_back(call.arguments);
    return result;
}

TEST(FindFirewallManager, TakesFirewalldFirstThenUfwElseNone)
{
    // Both expects firewalld, so firewalld wins when both tools are on the PATH; None expects no
    // manager, compared as a null QString.
    const std::pair<FakeFirewall::Tools, QString> cases[] = {
        {FakeFirewall::Tools::Both, QStringLiteral("firewalld")},
        {FakeFirewall::Tools::Firewalld, QStringLiteral("firewalld")},
        {FakeFirewall::Tools::Ufw, QStringLiteral("ufw")},
        {FakeFirewall::Tools::None, QString()}};
    for (const auto &[tools, name] : cases) {
        // A new fake each iteration; its destructor at the end of the loop body restores PATH
        // before the next case sets it again.
        FakeFirewall fake(tools);
        fake.usedByThisProcess();
        const auto manager = findFirewallManager();
        EXPECT_EQ(manager ? manager->name() : QString(), name);
    }
}

TEST(Firewalld, OpensThePortInTheInterfacesZonePermanentlyAndNowQueryingFirst)
{
    FakeFirewall fake(FakeFirewall::Tools::Firewalld);
    // The zone recorded for eth7 is what the --get-zone-of-interface call answers, so every later
    // call carries --zone=home.
    fake.setZone(QStringLiteral("eth7"), QStringLiteral("home"));
    fake.usedByThisProcess();
    const auto manager = findFirewallManager();
    ASSERT_TRUE(manager);

    manager->checkRunning();
    EXPECT_TRUE(manager->openPort(kLan));

    const QString rule = QStringLiteral("rule family=\"ipv4\" source address=\"192.168.10.0/24\" "
                                        "port port=\"3050\" protocol=\"tcp\" accept");
    EXPECT_EQ(rich(kLan), rule);
    // Expected order: --state from checkRunning, the zone lookup, then a query before an add first
    // for the permanent configuration and then for the runtime one.
    EXPECT_EQ(argumentsOf(fake.calls()),
              std::vector<QStringList>({{"--state"},
                                        {"--get-zone-of-interface=eth7"},
                                        {"--permanent", "--zone=home", "--query-rich-rule=" + rule},
                                        {"--permanent", "--zone=home", "--add-rich-rule=" + rule},
                                        {"--zone=home", "--query-rich-rule=" + rule},
                                        {"--zone=home", "--add-rich-rule=" + rule}}));
}

TEST(Firewalld, SecondOpeningOnlyQueriesAndAnInterfaceWithoutZoneUsesTheDefaultZone)
{
    FakeFirewall fake(FakeFirewall::Tools::Firewalld);
    fake.usedByThisProcess();
    EXPECT_TRUE(findFirewallManager()->openPort(kLan6));
    // The first opening added the rule; clearing the log leaves only the second opening's calls to
    // count.
    fake.forgetCalls();

    // openPort returns false when nothing was added because the rule was already present.
    EXPECT_FALSE(findFirewallManager()->openPort(kLan6));

    const auto calls = fake.calls();
    // Three calls without --state, since checkRunning is not called: the zone lookup and one query
    // each for the permanent and runtime rule; with no zone recorded, the permanent query has no
    // --zone option.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), FakeFirewall::isAddition));
    EXPECT_EQ(calls.at(1).arguments,
              QStringList({"--permanent", "--query-rich-rule=" + rich(kLan6)}));
    EXPECT_TRUE(rich(kLan6).startsWith(QLatin1String("rule family=\"ipv6\" source "
                                                     "address=\"fd00:1::/64\"")));
}

TEST(Ufw, OpensThePortOnceAndTheSecondOpeningOnlyQueries)
{
    FakeFirewall fake(FakeFirewall::Tools::Ufw);
    fake.usedByThisProcess();
    // Each findFirewallManager call below makes a fresh manager, so what persists between openings
    // is the fake's state, not the manager.
    const auto manager = findFirewallManager();
    manager->checkRunning();
    EXPECT_TRUE(manager->openPort(kLan));
    EXPECT_TRUE(manager->openPort(kLan6));
    // For ufw each opening is one show added followed by an allow; IPv4 and IPv6 rules have the
    // same argument shape, only the source differs.
    EXPECT_EQ(
        argumentsOf(fake.calls()),
        std::vector<QStringList>(
            {{"show", "added"},
             {"allow", "from", "192.168.10.0/24", "to", "any", "port", "3050", "proto", "tcp"},
             {"show", "added"},
             {"allow", "from", "fd00:1::/64", "to", "any", "port", "3050", "proto", "tcp"}}));
    fake.forgetCalls();

    // Both rules now appear in show added, so each opening returns false after one query and no
    // allow.
    EXPECT_FALSE(findFirewallManager()->openPort(kLan));
    EXPECT_FALSE(findFirewallManager()->openPort(kLan6));
    EXPECT_EQ(argumentsOf(fake.calls()),
              std::vector<QStringList>({{"show", "added"}, {"show", "added"}}));
}

// One row per failure: the tool, the fake's three flags, and the expected error kind and message.
struct FailureCase {
    const char *name;
    FakeFirewall::Tools tools;
    bool running;
    bool additionsFail;
    bool queriesFail;
    FirewallError::Kind kind;
    const char *message; // the tool's own words
};

// gtest prints a parameter through PrintTo; printing only the name reports a failing row by name
// instead of by its bytes.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class FirewallFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FirewallFailure, ComesAsItsKindWithTheToolsMessage)
{
    const FailureCase &c = GetParam();
    FakeFirewall fake(c.tools);
    fake.setRunning(c.running);
    fake.setAdditionsFail(c.additionsFail);
    fake.setQueriesFail(c.queriesFail);
    fake.usedByThisProcess();
    const auto manager = findFirewallManager();
    // Both steps share one try: a fake that is not running fails at checkRunning, the others at
    // openPort; FAIL is reached only if neither throws.
    try {
        manager->checkRunning();
        manager->openPort(kLan);
        FAIL() << "no error";
    } catch (const FirewallError &error) {
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.message().toStdString(), c.message);
    }
}

// A refused addition gives AdditionFailed, a failing query gives Other for either tool; the last
// lambda names each instance after its row, e.g. Cases/FirewallFailure.UfwQueryFailed.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirewallFailure,
    ::testing::Values(FailureCase{"FirewalldNotRunning", FakeFirewall::Tools::Firewalld, false,
                                  false, false, FirewallError::Kind::NotRunning, "not running"},
                      FailureCase{"FirewalldAdditionRefused", FakeFirewall::Tools::Firewalld, true,
                                  true, false, FirewallError::Kind::AdditionFailed,
                                  "Error: INVALID_RULE: bad source address"},
                      FailureCase{"FirewalldQueryFailed", FakeFirewall::Tools::Firewalld, true,
                                  false, true, FirewallError::Kind::Other, "Error: INVALID_ZONE:"},
                      FailureCase{"UfwAdditionRefused", FakeFirewall::Tools::Ufw, true, true, false,
                                  FirewallError::Kind::AdditionFailed, "ERROR: Bad source address"},
                      FailureCase{"UfwQueryFailed", FakeFirewall::Tools::Ufw, true, false, true,
                                  FirewallError::Kind::Other, "ERROR: problem running iptables"}),
    [](const auto &info) { return std::string(info.param.name); });

struct SubnetCase {
    const char *address;
    int prefix;
    const char *subnet;
};

TEST(SubnetOf, GivesTheNetworkOfAnAddress)
{
    const SubnetCase cases[] = {{"192.0.2.2", 24, "192.0.2.0/24"},
                                {"10.1.2.3", 8, "10.0.0.0/8"},
                                {"172.16.5.77", 20, "172.16.0.0/20"},
                                {"192.168.1.9", 32, "192.168.1.9/32"},
                                {"fd00::2", 64, "fd00::/64"},
                                {"2001:db8::1:2", 112, "2001:db8::1:0/112"},
                                {"2001:db8:abcd:12ff::1", 60, "2001:db8:abcd:12f0::/60"},
                                {"192.0.2.2", 33, ""},
                                {"fd00::2", -1, ""}};
    for (const SubnetCase &c : cases)
        EXPECT_EQ(subnetOf(QHostAddress(QString::fromLatin1(c.address)), c.prefix),
                  QString::fromLatin1(c.subnet))
            << c.address << "/" << c.prefix;
}

} // namespace
