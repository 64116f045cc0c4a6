/*
 * Carries out the set-up run over a program folder the agency group may alter. run() first holds
 * the program folder and stops with exit 2 if it cannot. It then opens the data folder, places the
 * templates, reads Setup.ini and turns its values into paths, reports paths outside the
 * installation, opens the firewall port and gives the group its rights. m_programFolder,
 * m_dataFolder and m_setupIni are shared state: later steps reach paths only beneath the first
 * two, and giveRights sets Setup.ini's rights on the object held when it was read. Any later
 * failure only marks the run failed, and the remaining steps still run.
 */
#include "setup/Installation.h"

#include "desk/common/ProgramFiles.h"
#include "desk/common/SetupSettings.h"
#include "platform/filesecurity/Accounts.h"
#include "platform/filesecurity/SecurityCodes.h"
#include "platform/firewall/FirewallManager.h"
#include "setup/FileRightsStep.h"
#include "setup/FirewallPlan.h"
#include "setup/FirewallStep.h"
#include "setup/RightsPlan.h"
#include "setup/SetupReporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

namespace {

using platform::files::HeldObject;
using platform::files::ObjectKind;
using platform::files::Placement;
namespace accounts = platform::filesecurity;

// Falls back to the numeric id when no account has it, so a message names the owner either way.
QString userName(uid_t uid)
{
    const accounts::Account account = accounts::userById(uid);
    return account.found ? account.name : QString::number(uid);
}

// Empty when the held object may be acted on by a run as `owner`: it is that user's, and a
// file has no other name (a hard link would make its rights another file's). Else why not.
QString refusalOf(const HeldObject &object, uid_t owner)
{
    // Example: an object owned by uid 1000 checked against owner 0 is refused with both users
    // named; a regular file owned by 0 with st_nlink 2 is refused for its two names. Folders skip
    // the link count, since only S_ISREG objects are checked.
    const struct stat &status = object.status();
    if (status.st_uid != owner)
        return QStringLiteral("appartiene all'utente %1, non a %2")
            .arg(userName(status.st_uid), userName(owner));
    if (S_ISREG(status.st_mode) && status.st_nlink != 1)
        return QStringLiteral("ha %1 nomi (collegamenti fisici), quindi potrebbe essere il file "
                              "di un altro")
            .arg(status.st_nlink);
    return QString();
}

QString within(const QString &root, const QString &path)
{
    // Unlike the helper in InstallationPaths.cpp, an empty root leaves `path` uncleaned; with a
    // root, "/mnt" and "/etc/group" give "/mnt/etc/group".
    return root.isEmpty() ? path : QDir::cleanPath(root + QLatin1Char('/') + path);
}

bool exists(const QString &path)
{
    struct stat status {};
    // lstat does not follow a final link, so a link at `path` counts as existing even when it
    // leads nowhere.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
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
    InstallationPaths paths =
        InstallationPaths::find(m_mainProgramPath, m_settings.targetRoot, m_settings.dataFolder);
    // Exit 2 before anything is made or changed, since every later step acts beneath the held
    // program folder.
    if (!holdProgramFolder(paths))
        return 2;
    bool failed = false;
    // A data folder that cannot be made is reported with the rights below.
    m_dataFolder = HeldObject::open(paths.dataFolder, ObjectKind::Folder, true);

    const QString setupIniName = QString::fromLatin1(desk::common::kSetupIniFileName);
    // The Setup.ini template is placed before reading, so a new installation reads the package's
    // values; a failed placement is reported and the run goes on.
    if (!m_settings.templatesFolder.isEmpty() &&
        !placeTemplate(setupIniName, m_programFolder, setupIniName, paths.setupIni))
        failed = true;
    std::vector<RightsFailure> refused;
    // A refused Setup.ini is not reported here: its reason joins the rights failures, so it
    // appears in giveRights' single error.
    const auto settings = readSetupIni(paths, refused);
    // Without settings, paths keep no database or photo folder, so neither is placed, reported as
    // outside nor given rights.
    if (settings) {
        paths.takeSettings(*settings);
        if (!m_settings.templatesFolder.isEmpty() && paths.database) {
            // takeSettings must come first because it fills paths.database, and only a database
            // beneath the installation's folders is placed.
            if (!placeDatabase(paths))
                failed = true;
            paths.takeSettings(*settings); // Foto lies beside a database that is there now
        }
    }
    if (!reportOutside(paths))
        failed = true;
    // Runs even when earlier steps failed; each step only adds to the exit code.
    if (!openDatabasePort(paths))
        failed = true;
    if (!paths.databaseOnServer.isEmpty())
        m_reporter.note(QStringLiteral("Il database è su un server (%1): i diritti sul suo file "
                                       "restano quelli che il server gli dà.")
                            .arg(paths.databaseOnServer));
    if (!giveRights(paths, std::move(refused)))
        failed = true;
    return failed ? 1 : 0;
}

bool Installation::holdProgramFolder(const InstallationPaths &paths)
{
    m_programFolder = HeldObject::open(paths.programFolder, ObjectKind::Folder);
    // The program folder must belong to the effective user; a folder owned by anyone else, or one
    // that could not be held, stops the run.
    QString reason = m_programFolder.isOpen() ? refusalOf(m_programFolder, ::geteuid())
                                              : m_programFolder.failure();
    if (!reason.isEmpty()) {
        m_reporter.error(QStringLiteral("La cartella del programma %1 non viene usata: %2. Nulla "
                                        "è stato cambiato.")
                             .arg(paths.programFolder, reason));
        return false;
    }
    // The main program is opened only to prove that a file has its name beneath the held folder;
    // the object is not kept.
    const HeldObject program = m_programFolder.openBelow(paths.mainProgramName(), ObjectKind::File);
    if (!program.isOpen()) {
        m_reporter.error(QStringLiteral("Il programma indicato, %1, non viene usato: %2. Indicare "
                                        "il percorso completo del programma installato (per "
                                        "esempio /opt/zelk/Zelk); nulla è stato cambiato.")
                             .arg(paths.mainProgram, program.failure()));
        return false;
    }
    return true;
}

std::optional<desk::common::SetupSettings>
Installation::readSetupIni(const InstallationPaths &paths, std::vector<RightsFailure> &refused)
{
    using desk::common::SetupSettings;
    const QString name = QString::fromLatin1(desk::common::kSetupIniFileName);
    HeldObject file = m_programFolder.openBelow(name, ObjectKind::File);
    // Only a missing file gives the defaults, read as if from programFolderInTarget; any other
    // failure to open it is refused below.
    if (!file.isOpen() && file.error() == ENOENT)
        return SetupSettings::readFile(QString(), paths.programFolderInTarget);
    // Example: a file owned by the effective user with mode 0664 passes refusalOf but has S_IWGRP
    // set, so it is refused here.
    QString reason = file.isOpen() ? refusalOf(file, ::geteuid()) : file.failure();
    // Root's own file is not yet root's text: the group may write some of root's files here
    // (the programs, the database) and rename one to Setup.ini. With an ACL the group bits are
    // its mask, the most any named entry may do.
    if (reason.isEmpty() && (file.status().st_mode & (S_IWGRP | S_IWOTH)))
        reason = QStringLiteral("altri utenti oltre al proprietario possono modificarlo (togliere "
                                "loro la scrittura con chmod go-w e verificarne il contenuto)");
    // A refused file leaves m_setupIni closed, so planRights gives it no rights.
    if (!reason.isEmpty()) {
        refused.push_back(
            {paths.setupIni, reason + QStringLiteral(": non viene letto, e il database e la "
                                                     "cartella delle foto che indica non vengono "
                                                     "toccati")});
        return std::nullopt;
    }
    // Kept open for giveRights, and read through the held object's descriptorPath rather than
    // through paths.setupIni.
    m_setupIni = std::move(file);
    return SetupSettings::readFile(m_setupIni.descriptorPath(), paths.programFolderInTarget);
}

bool Installation::placeTemplate(const QString &templateName, const HeldObject &folder,
                                 const QString &name, const QString &shownPath)
{
    // The template lies within the target root: targetRoot "/mnt" and templatesFolder
    // "/usr/share/t" give "/mnt/usr/share/t/" followed by templateName.
    const QString source =
        QDir(within(m_settings.targetRoot, m_settings.templatesFolder)).filePath(templateName);
    QString error;
    // Any Placement other than Failed counts as done.
    if (folder.placeCopy(name, source, 0600, &error) != Placement::Failed)
        return true;
    m_reporter.error(
        QStringLiteral("Impossibile mettere al suo posto %1: %2.").arg(shownPath, error));
    return false;
}

bool Installation::placeDatabase(const InstallationPaths &paths)
{
    const PlacedPath &database = *paths.database;
    // A relative of "db/x.fdb" gives parent "db" and name "x.fdb"; a bare "x.fdb" gives an empty
    // parent, and the base folder itself receives the file.
    const QString parent = database.relative.section(QLatin1Char('/'), 0, -2);
    const QString name = database.relative.section(QLatin1Char('/'), -1);
    const HeldObject &base = baseFolder(database.base);
    // Never made: a missing folder may be a disk that is not mounted.
    const HeldObject folder =
        parent.isEmpty() ? HeldObject() : base.openBelow(parent, ObjectKind::Folder);
    const HeldObject &into = parent.isEmpty() ? base : folder;
    if (!into.isOpen()) {
        // A missing folder gets its own hint, naming the database's folder taken from its full
        // path.
        const QString reason =
            into.error() == ENOENT
                ? QStringLiteral("la cartella «%1» non esiste").arg(QFileInfo(database.path).path())
                : into.failure();
        m_reporter.error(
            QStringLiteral("Il database indicato da Setup.ini, %1, non è stato creato: %2. Se è "
                           "su un disco non montato, montarlo; altrimenti creare la sua "
                           "cartella e ripetere \"dpkg-reconfigure zelk\".")
                .arg(database.path, reason));
        return false;
    }
    // The database template's file name is the source, and `name` from Setup.ini is what the copy
    // is called.
    return placeTemplate(QString::fromLatin1(desk::common::kDatabaseFileName), into, name,
                         database.path);
}

bool Installation::reportOutside(const InstallationPaths &paths) const
{
    bool done = true;
    const QString folders = QStringLiteral("%1 e %2").arg(paths.programFolder, paths.dataFolder);
    for (const OutsidePath &outside : paths.outside) {
        // Only a database that is outside, missing and placeable from templates is an error; the
        // photo folder and any other outside database are only noted.
        const bool missingDatabase =
            outside.database && !m_settings.templatesFolder.isEmpty() && !exists(outside.path);
        if (missingDatabase) {
            m_reporter.error(QStringLiteral("Il database indicato da Setup.ini, %1, non esiste e "
                                            "non viene creato, perché è fuori dalle cartelle "
                                            "dell'installazione (%2).")
                                 .arg(outside.path, folders));
            done = false;
            continue;
        }
        const QString what = outside.database ? QStringLiteral("Il database indicato")
                                              : QStringLiteral("La cartella delle foto indicata");
        m_reporter.note(QStringLiteral("%1 da Setup.ini, %2, è fuori dalle cartelle "
                                       "dell'installazione (%3): non viene creato né toccato; "
                                       "i diritti del gruppo \"%4\", se servono, vanno dati a "
                                       "mano (setfacl).")
                            .arg(what, outside.path, folders, m_settings.agencyGroup));
    }
    return done;
}

bool Installation::openDatabasePort(const InstallationPaths &paths) const
{
    // Checked first, so no firewall manager is looked for when installing into a target root; the
    // step still counts as done.
    if (!m_settings.targetRoot.isEmpty()) {
        m_reporter.status(QStringLiteral("firewall: non configurato, perché il sistema installato "
                                         "è in %1 e il firewall di questo computer non è il "
                                         "suo.")
                              .arg(m_settings.targetRoot));
        return true;
    }
    const auto firewall = platform::firewall::findFirewallManager();
    // Having no supported manager is not a failure: it gives a status line and true.
    if (!firewall) {
        m_reporter.status(noFirewallLine());
        return true;
    }
    // The plan comes from the server part of Setup.ini's database name and this computer's name;
    // plan.why goes into the status line.
    const FirewallPlan plan =
        planFirewall(DatabaseServing::find(paths.databaseOnServer, m_settings.computerName));
    if (!plan.openPort) {
        m_reporter.status(nothingOpenedLine(plan));
        return true;
    }
    const auto rules = databasePortRules(m_settings.databasePort);
    // A returned message means the step failed: it is shown as the error, and the port line is not
    // printed.
    if (const auto message = runFirewallStep(firewall.get(), rules)) {
        m_reporter.error(*message);
        return false;
    }
    m_reporter.status(portOpenedLine(firewall->name(), rules, m_settings.databasePort, plan.why));
    return true;
}

const HeldObject &Installation::baseFolder(Base base) const
{
    return base == Base::ProgramFolder ? m_programFolder : m_dataFolder;
}

bool Installation::giveRights(const InstallationPaths &paths, std::vector<RightsFailure> refused)
{
    const QString &group = m_settings.agencyGroup;
    // With a target root, the group is read from that system's /etc/group; without one, from this
    // computer's accounts.
    const QString groupFile = within(m_settings.targetRoot, QStringLiteral("/etc/group"));
    const accounts::Account account = m_settings.targetRoot.isEmpty()
                                          ? accounts::findGroup(group)
                                          : accounts::findGroupInFile(groupFile, group);
    if (!account.found) {
        // account.error tells a failed lookup from a missing group; example: with no target root
        // and no such group, the message says the group does not exist on this computer.
        const QString why =
            account.error ? QStringLiteral("Impossibile cercare il gruppo \"%1\": %2.")
                                .arg(group, accounts::securityErrorText(quint32(account.error)))
            : m_settings.targetRoot.isEmpty()
                ? QStringLiteral("Il gruppo \"%1\" non esiste su questo computer.").arg(group)
                : QStringLiteral("Il gruppo \"%1\" non esiste in %2.").arg(group, groupFile);
        m_reporter.error(
            QStringLiteral("Impossibile impostare i diritti di accesso: %1\rCreare il gruppo "
                           "degli utenti dell'agenzia (groupadd %2) e ripetere l'installazione; "
                           "nessun diritto è stato cambiato.")
                .arg(why, group));
        return false;
    }
    const FileRightsStep step(m_settings.computerName, account);
    // The entry is looked up only on an upgrade; a program folder with no entry for the group then
    // makes planRights drop the folder, the main program and the updater.
    const bool kept = m_settings.upgrade && !step.groupHasEntry(m_programFolder.descriptor());
    if (kept)
        m_reporter.status(QStringLiteral("la cartella del programma %1 è chiusa al gruppo \"%2\": "
                                         "lei, %3 e %4 restano come sono. Per riaprirla al "
                                         "gruppo, eseguire Allestor a mano come amministratore.")
                              .arg(paths.programFolder, group, paths.mainProgramName(),
                                   QString::fromLatin1(desk::common::kUpdaterFileName)));

    // Setup.ini's refusal, when there is one, comes first in the reported list.
    std::vector<RightsFailure> failures = std::move(refused);
    std::vector<HeldObject> held; // open until the rights are set
    std::vector<RightsTarget> targets;
    const uid_t owner = ::geteuid();
    for (const RightsPlanItem &item : planRights(paths, m_setupIni.isOpen(), kept)) {
        const HeldObject &base = baseFolder(item.base);
        const ObjectKind kind = item.folder ? ObjectKind::Folder : ObjectKind::File;
        // Setup.ini gets its rights on the very file that was read, not on what has its name now.
        const bool readFile = item.path == paths.setupIni;
        if (!readFile && !item.relative.isEmpty() && base.isOpen()) {
            // held keeps each object opened below its base, so its descriptor stays usable until
            // step.apply; `object` may refer to held.back() only within this pass, because the
            // next push_back may move the elements.
            held.push_back(base.openBelow(item.relative, kind, item.make));
        }
        // Example: the data folder item has an empty relative and uses m_dataFolder itself; when a
        // base could not be held, every item beneath it reports that base's failure.
        const HeldObject &object = readFile                                    ? m_setupIni
                                   : item.relative.isEmpty() || !base.isOpen() ? base
                                                                               : held.back();
        // Every target, folders included, must belong to the effective user.
        const QString reason = object.isOpen() ? refusalOf(object, owner) : object.failure();
        if (!reason.isEmpty()) {
            failures.push_back({item.path, reason});
            continue;
        }
        targets.push_back({item.path, object.descriptor(), item.groupRights, item.othersNothing});
    }
    // All accepted targets go to apply together, and its failures join the refusals in one error.
    for (auto &failure : step.apply(targets))
        failures.push_back(std::move(failure));
    if (failures.empty())
        return true;
    QString text = QStringLiteral("Impossibile impostare i diritti di accesso del gruppo \"%1\" "
                                  "su:\r")
                       .arg(group);
    for (const auto &failure : failures)
        text += QStringLiteral("\r%1: %2").arg(failure.path, failure.reason);
    m_reporter.error(text);
    return false;
}

} // namespace setup
