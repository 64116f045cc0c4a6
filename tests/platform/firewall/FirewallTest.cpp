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

const PortRule kLan{QStringLiteral("192.168.10.0/24"), QStringLiteral("eth7"), 3050};
const PortRule kLan6{QStringLiteral("fd00:1::/64"), QStringLiteral("eth7"), 3050};

QString rich(const PortRule &rule)
{
    return platform::firewall::Firewalld::richRule(rule);
}

std::vector<QStringList> argumentsOf(const std::vector<FakeFirewall::Call> &calls)
{
    std::vector<QStringList> result;
    for (const auto &call : calls)
        result.push_back(call.arguments);
    return result;
}

TEST(FindFirewallManager, TakesFirewalldFirstThenUfwElseNone)
{
    const std::pair<FakeFirewall::Tools, QString> cases[] = {
        {FakeFirewall::Tools::Both, QStringLiteral("firewalld")},
        {FakeFirewall::Tools::Firewalld, QStringLiteral("firewalld")},
        {FakeFirewall::Tools::Ufw, QStringLiteral("ufw")},
        {FakeFirewall::Tools::None, QString()}};
    for (const auto &[tools, name] : cases) {
        FakeFirewall fake(tools);
        fake.usedByThisProcess();
        const auto manager = findFirewallManager();
        EXPECT_EQ(manager ? manager->name() : QString(), name);
    }
}

TEST(Firewalld, OpensThePortInTheInterfacesZonePermanentlyAndNowQueryingFirst)
{
    FakeFirewall fake(FakeFirewall::Tools::Firewalld);
    fake.setZone(QStringLiteral("eth7"), QStringLiteral("home"));
    fake.usedByThisProcess();
    const auto manager = findFirewallManager();
    ASSERT_TRUE(manager);

    manager->checkRunning();
    EXPECT_TRUE(manager->openPort(kLan));

    const QString rule = QStringLiteral("rule family=\"ipv4\" source address=\"192.168.10.0/24\" "
                                        "port port=\"3050\" protocol=\"tcp\" accept");
    EXPECT_EQ(rich(kLan), rule);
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
    fake.forgetCalls();

    EXPECT_FALSE(findFirewallManager()->openPort(kLan6));

    const auto calls = fake.calls();
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), FakeFirewall::isAddition));
    EXPECT_EQ(calls.at(1).arguments,
              QStringList({"--permanent", "--query-rich-rule=" + rich(kLan6)}));
    EXPECT_TRUE(rich(kLan6).startsWith(QLatin1String("rule family=\"ipv6\" source "
                                                     "address=\"fd00:1::/64\"")));
}

TEST(Firewalld, FailuresComeAsTheirKindWithTheToolsMessage)
{
    FakeFirewall fake(FakeFirewall::Tools::Firewalld);
    fake.usedByThisProcess();
    const auto kindOf = [](const std::function<void()> &call) {
        try {
            call();
        } catch (const FirewallError &error) {
            EXPECT_FALSE(error.message().isEmpty());
            return error.kind();
        }
        ADD_FAILURE() << "no error";
        return FirewallError::Kind::Other;
    };
    fake.setRunning(false);
    EXPECT_EQ(kindOf([] { findFirewallManager()->checkRunning(); }),
              FirewallError::Kind::NotRunning);
    fake.setRunning(true);
    fake.setAdditionsFail(true);
    try {
        findFirewallManager()->openPort(kLan);
        FAIL() << "no error";
    } catch (const FirewallError &error) {
        EXPECT_EQ(error.kind(), FirewallError::Kind::AdditionFailed);
        EXPECT_EQ(error.message(), QStringLiteral("Error: INVALID_RULE: bad source address"));
    }
    fake.setAdditionsFail(false);
    fake.setQueriesFail(true);
    EXPECT_EQ(kindOf([] { findFirewallManager()->openPort(kLan); }), FirewallError::Kind::Other);
}

TEST(Ufw, OpensThePortOnceAndTheSecondOpeningOnlyQueries)
{
    FakeFirewall fake(FakeFirewall::Tools::Ufw);
    fake.usedByThisProcess();
    const auto manager = findFirewallManager();
    manager->checkRunning();
    EXPECT_TRUE(manager->openPort(kLan));
    EXPECT_TRUE(manager->openPort(kLan6));
    EXPECT_EQ(
        argumentsOf(fake.calls()),
        std::vector<QStringList>(
            {{"show", "added"},
             {"allow", "from", "192.168.10.0/24", "to", "any", "port", "3050", "proto", "tcp"},
             {"show", "added"},
             {"allow", "from", "fd00:1::/64", "to", "any", "port", "3050", "proto", "tcp"}}));
    fake.forgetCalls();

    EXPECT_FALSE(findFirewallManager()->openPort(kLan));
    EXPECT_FALSE(findFirewallManager()->openPort(kLan6));
    EXPECT_EQ(argumentsOf(fake.calls()),
              std::vector<QStringList>({{"show", "added"}, {"show", "added"}}));
}

TEST(Ufw, RefusedAdditionAndFailedQueryComeAsTheirKind)
{
    FakeFirewall fake(FakeFirewall::Tools::Ufw);
    fake.usedByThisProcess();
    fake.setAdditionsFail(true);
    try {
        findFirewallManager()->openPort(kLan);
        FAIL() << "no error";
    } catch (const FirewallError &error) {
        EXPECT_EQ(error.kind(), FirewallError::Kind::AdditionFailed);
        EXPECT_EQ(error.message(), QStringLiteral("ERROR: Bad source address"));
    }
    fake.setQueriesFail(true);
    try {
        findFirewallManager()->openPort(kLan);
        FAIL() << "no error";
    } catch (const FirewallError &error) {
        EXPECT_EQ(error.kind(), FirewallError::Kind::Other);
    }
}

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
