#include "setup/Installation.h"

#include "desk/common/ProgramFolders.h"
#include "platform/filesecurity/FileSecurityError.h"
#include "platform/firewall/FirewallManager.h"
#include "setup/FileRightsStep.h"
#include "setup/FirewallPlan.h"
#include "setup/FirewallStep.h"
#include "setup/InstallationPaths.h"
#include "setup/SetupReporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace setup {

namespace {

// Takes every right of "others" off a plain file; the owner's and the group class's (the ACL
// mask) stay. Empty when done, else the reason.
QString closeToOthers(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return QStringLiteral("non è un file ordinario");
    if ((status.st_mode & 07) != 0 && ::chmod(name.constData(), status.st_mode & 07770) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

// Setup.ini names the database's user and holds its password: the seats of the agency's
// group read it, nobody else does and nobody but its owner writes it.
std::vector<RightsFailure> openSetupIniToTheGroup(const FileRightsStep &step,
                                                  const QString &setupIni)
{
    if (!QFileInfo(setupIni).isFile())
        return {};
    std::vector<RightsFailure> failures =
        step.apply({setupIni}, platform::filesecurity::FileRight::Read);
    if (const QString reason = closeToOthers(setupIni); !reason.isEmpty())
        failures.push_back({setupIni, reason});
    return failures;
}

} // namespace

Installation::Installation(QString mainProgramPath, InstallationSettings settings,
                           const SetupReporter &reporter)
    : m_mainProgramPath(std::move(mainProgramPath)), m_settings(std::move(settings)),
      m_reporter(reporter)
{
}

int Installation::run()
{
    bool failed = false;
    // A data folder that cannot be made is reported with the rights below.
    const QString dataFolder = desk::common::prepareDataFolder();

    const InstallationPaths paths = InstallationPaths::find(m_mainProgramPath, dataFolder);
    if (!openDatabasePort(paths))
        failed = true;

    if (!paths.databaseOnServer.isEmpty())
        m_reporter.note(QStringLiteral("Il database è su un server (%1): i diritti sul suo file "
                                       "restano quelli che il server gli dà.")
                            .arg(paths.databaseOnServer));
    QDir().mkpath(paths.photoFolder); // when it cannot be made, its rights fail below

    try {
        const FileRightsStep step(m_settings.computerName, m_settings.agencyGroup);
        auto failures = step.apply(paths.rightsTargets());
        for (auto &failure : openSetupIniToTheGroup(step, paths.setupIni))
            failures.push_back(std::move(failure));
        if (!failures.empty()) {
            QString text = QStringLiteral("Impossibile impostare i diritti di accesso del gruppo "
                                          "\"%1\" su:\r")
                               .arg(m_settings.agencyGroup);
            for (const auto &failure : failures)
                text += QStringLiteral("\r%1: %2").arg(failure.path, failure.reason);
            m_reporter.error(text);
            failed = true;
        }
    } catch (const platform::filesecurity::FileSecurityError &error) {
        m_reporter.error(
            QStringLiteral("Impossibile impostare i diritti di accesso: %1\rCreare il gruppo "
                           "degli utenti dell'agenzia (groupadd %2) e ripetere l'installazione; "
                           "nessun diritto è stato cambiato.")
                .arg(error.message(), m_settings.agencyGroup));
        failed = true;
    }
    return failed ? 1 : 0;
}

bool Installation::openDatabasePort(const InstallationPaths &paths) const
{
    const auto firewall = platform::firewall::findFirewallManager();
    if (!firewall) {
        m_reporter.status(noFirewallLine());
        return true;
    }
    const FirewallPlan plan =
        planFirewall(DatabaseServing::find(paths.databaseOnServer, m_settings.computerName));
    if (!plan.openPort) {
        m_reporter.status(nothingOpenedLine(plan));
        return true;
    }
    const auto rules = databasePortRules(m_settings.databasePort);
    if (const auto message = runFirewallStep(firewall.get(), rules)) {
        m_reporter.error(*message);
        return false;
    }
    m_reporter.status(portOpenedLine(firewall->name(), rules, m_settings.databasePort, plan.why));
    return true;
}

} // namespace setup
