#include "setup/Installation.h"

#include "desk/common/ProgramFolders.h"
#include "platform/filesecurity/FileSecurityError.h"
#include "platform/firewall/FirewallManager.h"
#include "setup/FileRightsStep.h"
#include "setup/FirewallStep.h"
#include "setup/InstallationPaths.h"
#include "setup/SetupReporter.h"

#include <QDir>

namespace setup {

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

    const auto firewall = platform::firewall::findFirewallManager();
    if (const auto message =
            runFirewallStep(firewall.get(), databasePortRules(m_settings.databasePort))) {
        m_reporter.error(*message);
        failed = true;
    }

    const InstallationPaths paths = InstallationPaths::find(m_mainProgramPath, dataFolder);
    if (!paths.databaseOnServer.isEmpty())
        m_reporter.note(QStringLiteral("Il database è su un server (%1): i diritti sul suo file "
                                       "restano quelli che il server gli dà.")
                            .arg(paths.databaseOnServer));
    QDir().mkpath(paths.photoFolder); // when it cannot be made, its rights fail below

    try {
        const auto failures = FileRightsStep(m_settings.computerName, m_settings.agencyGroup)
                                  .apply(paths.rightsTargets());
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

} // namespace setup
