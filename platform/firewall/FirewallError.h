#pragma once

#include <QString>

#include <stdexcept>

namespace platform::firewall {

// A firewall manager that could not do what was asked. what() is the text for the user
// (UTF-8): the manager's own message where it gave one.
class FirewallError : public std::runtime_error {
public:
    enum class Kind {
        NotRunning,     // the manager's service does not answer
        AdditionFailed, // the manager refused to add a rule
        Other,          // a query failed, or the tool could not be run
    };

    FirewallError(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    Kind m_kind;
};

} // namespace platform::firewall
