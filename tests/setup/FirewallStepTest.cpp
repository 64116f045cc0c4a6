/*
 * Checks which message the firewall setup step returns for a fake firewall, set case by case to a
 * tool, a running state and failing additions or queries, and that it returns none when the rules
 * go in or when no tool is there. Each case sets up the fake first, then looks up the manager and
 * passes it with the fixed rules to runFirewallStep.
 */
#include "setup/FirewallStep.h"
#include "platform/firewall/FirewallManager.h"

#include "tests/platform/firewall/FakeFirewall.h"

#include <gtest/gtest.h>

using platform::firewall::PortRule;
using tests::FakeFirewall;

namespace {

// Two rules on the same interface and port, one with an IPv4 source and one with an IPv6 source.
const std::vector<PortRule> kRules{
    {QStringLiteral("192.168.10.0/24"), QStringLiteral("eth7"), 3050},
    {QStringLiteral("fd00:1::/64"), QStringLiteral("eth7"), 3050}};

struct StepCase {
    const char *name;
    FakeFirewall::Tools tools;
    bool running;
    bool additionsFail;
    bool queriesFail;
    const char *message; // nullptr: the step goes through with no message
};

// gtest calls this to print a case, so a failure is reported by the case's name and not as raw
// bytes.
void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << c.name;
}

class FirewallStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(FirewallStep, ShowsTheMessageOfWhatWentWrong)
{
    const StepCase &c = GetParam();
    FakeFirewall fake(c.tools);
    fake.setRunning(c.running);
    fake.setAdditionsFail(c.additionsFail);
    fake.setQueriesFail(c.queriesFail);
    fake.usedByThisProcess();

    // The NoManager case expects this lookup and call to give no message when the fake offers no
    // tool.
    const auto manager = platform::firewall::findFirewallManager();
    const std::optional<QString> message = setup::runFirewallStep(manager.get(), kRules);

    // An empty optional and a nullptr expectation both become "(none)", so both sides are compared
    // as text and a failure shows each in full.
    EXPECT_EQ(message.value_or(QStringLiteral("(none)")).toStdString(),
              c.message ? c.message : "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirewallStep,
    ::testing::Values(
        StepCase{"Done", FakeFirewall::Tools::Firewalld, true, false, false, nullptr},
        StepCase{"NoManager", FakeFirewall::Tools::None, true, false, false, nullptr},
        StepCase{"NotRunning", FakeFirewall::Tools::Firewalld, false, false, false,
                 "Impossibile configurare firewalld in quanto il Servizio non è attivo"},
        StepCase{"AdditionRefused", FakeFirewall::Tools::Firewalld, true, true, false,
                 "Impossibile autorizzare Zelk in firewalld a causa della seguente eccezione:"
                 "\r\rError: INVALID_RULE: bad source address"},
        StepCase{"QueryFailed", FakeFirewall::Tools::Firewalld, true, false, true,
                 "Impossibile registrare le autorizzazioni in firewalld a causa della seguente "
                 "eccezione:\r\rError: INVALID_ZONE:"},
        StepCase{"UfwAdditionRefused", FakeFirewall::Tools::Ufw, true, true, false,
                 "Impossibile autorizzare Zelk in ufw a causa della seguente eccezione:"
                 "\r\rERROR: Bad source address"},
        StepCase{"UfwQueryFailed", FakeFirewall::Tools::Ufw, true, false, true,
                 "Impossibile registrare le autorizzazioni in ufw a causa della seguente "
                 "eccezione:\r\rERROR: problem running iptables"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
