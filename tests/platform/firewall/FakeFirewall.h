#pragma once

#include "tests/support/TempDir.h"

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QStringList>

#include <vector>

namespace tests {

// The stand-ins for firewall-cmd and ufw (tools/peers/firewall) in a folder of their own that
// a test puts first on the PATH, with the state they answer from and the calls they recorded.
class FakeFirewall {
public:
    enum class Tools { Firewalld, Ufw, Both, None };

    struct Call {
        QString tool; // "firewall-cmd" or "ufw"
        QStringList arguments;
    };

    explicit FakeFirewall(Tools tools);
    // Restores the PATH of this process when usedByThisProcess() changed it.
    ~FakeFirewall();
    FakeFirewall(const FakeFirewall &) = delete;
    FakeFirewall &operator=(const FakeFirewall &) = delete;

    void setRunning(bool running) { change(QStringLiteral("running"), running); }
    void setAdditionsFail(bool fail) { change(QStringLiteral("fail_add"), fail); }
    void setQueriesFail(bool fail) { change(QStringLiteral("fail_query"), fail); }
    void setZone(const QString &interfaceName, const QString &zone);

    // The PATH holds only the stand-ins' folder, so a firewall tool of the system is never
    // found; `base` gives the rest of the environment.
    QProcessEnvironment
    environment(const QProcessEnvironment &base = QProcessEnvironment::systemEnvironment()) const;
    // The same for this process (for the library's own tests).
    void usedByThisProcess();

    std::vector<Call> calls() const;
    void forgetCalls();
    // True for a call that changes the firewall (firewall-cmd --add-..., ufw allow).
    static bool isAddition(const Call &call);
    QJsonObject state() const;

private:
    void change(const QString &key, const QJsonValue &value);
    void writeState(const QJsonObject &state) const;

    TempDir m_dir;
    QString m_binFolder;
    QString m_stateFolder;
    bool m_changedPath = false;
    QByteArray m_oldPath;
    QByteArray m_oldStateFolder;
};

} // namespace tests
