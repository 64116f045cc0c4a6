/*
 * Builds a temporary folder with a bin subfolder of symbolic links to the firewall-cmd and/or ufw
 * scripts under tools/peers/firewall and a state subfolder holding state.json, then points a
 * child's environment or this process's own at them. Each setter is a read-modify-write of the
 * whole state.json. calls() parses calls.jsonl in the state folder, one JSON object per line with
 * "tool" and "args". The destructor undoes usedByThisProcess by restoring PATH and the state
 * variable saved on its first call.
 */
#include "tests/platform/firewall/FakeFirewall.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tests {

namespace {

// The tools find the state folder through this variable; environment() and usedByThisProcess()
// both set it.
const char *const kStateVariable = "ZELK_FAKE_FIREWALL_DIR";

} // namespace

// The folder strings are built from m_dir, which the header declares before them, so it exists
// when they are initialized. With Tools::None no link is made, the bin folder stays empty and no
// firewall tool can be found.
FakeFirewall::FakeFirewall(Tools tools)
    : m_binFolder(m_dir.file(QStringLiteral("bin"))),
      m_stateFolder(m_dir.file(QStringLiteral("state")))
{
    QDir().mkpath(m_binFolder);
    QDir().mkpath(m_stateFolder);
    QStringList names;
    if (tools == Tools::Firewalld || tools == Tools::Both)
        names << QStringLiteral("firewall-cmd");
    if (tools == Tools::Ufw || tools == Tools::Both)
        names << QStringLiteral("ufw");
    for (const QString &name : names) {
        const QString script = sourcePath(QStringLiteral("tools/peers/firewall/") + name);
        // A failed link only marks the test as failed; construction goes on, and that tool is then
        // missing from the PATH.
        if (!QFile::link(script, m_binFolder + QLatin1Char('/') + name))
            ADD_FAILURE() << "cannot link " << script.toStdString();
    }
    // Every fake starts with running true and no other key, so zones, fail_add and fail_query stay
    // absent until a setter writes them.
    writeState(QJsonObject{{QStringLiteral("running"), true}});
}

FakeFirewall::~FakeFirewall()
{
    // Only a fake that changed this process restores anything; a null saved value means the
    // variable was unset before, so it is unset again.
    if (m_changedPath) {
        qputenv("PATH", m_oldPath);
        if (m_oldStateFolder.isNull())
            qunsetenv(kStateVariable);
        else
            qputenv(kStateVariable, m_oldStateFolder);
    }
}

void FakeFirewall::setZone(const QString &interfaceName, const QString &zone)
{
    // An absent zones key gives an empty object, so the first setZone creates the map; a second
    // call for the same interface overwrites its zone.
    QJsonObject zones = state().value(QStringLiteral("zones")).toObject();
    zones.insert(interfaceName, zone);
    change(QStringLiteral("zones"), zones);
}

QProcessEnvironment FakeFirewall::environment(const QProcessEnvironment &base) const
{
    QProcessEnvironment environment = base;
    // PATH is replaced, not prepended, so only the linked tools are reachable from the child.
    environment.insert(QStringLiteral("PATH"), m_binFolder);
    environment.insert(QString::fromLatin1(kStateVariable), m_stateFolder);
    return environment;
}

void FakeFirewall::usedByThisProcess()
{
    // Only the first call saves the old values, so calling twice still lets the destructor restore
    // what was there before this fake, not its own folder.
    if (!m_changedPath) {
        m_oldPath = qgetenv("PATH");
        // An unset variable is saved as a null QByteArray, which the destructor tells apart with
        // isNull.
        m_oldStateFolder =
            qEnvironmentVariableIsSet(kStateVariable) ? qgetenv(kStateVariable) : QByteArray();
        m_changedPath = true;
    }
    qputenv("PATH", QFile::encodeName(m_binFolder));
    qputenv(kStateVariable, QFile::encodeName(m_stateFolder));
}

std::vector<FakeFirewall::Call> FakeFirewall::calls() const
{
    std::vector<Call> result;
    QFile file(m_stateFolder + QStringLiteral("/calls.jsonl"));
    // No log yet, or one removed by forgetCalls, gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Skips blank lines, such as the piece after a final newline.
        if (line.trimmed().isEmpty())
            continue;
        // A line that is not a JSON object becomes a call with empty tool and no arguments instead
        // of being dropped.
        const QJsonObject call = QJsonDocument::fromJson(line).object();
        QStringList arguments;
        for (const QJsonValue &argument : call.value(QStringLiteral("args")).toArray())
            arguments << argument.toString();
        result.push_back({call.value(QStringLiteral("tool")).toString(), arguments});
    }
    return result;
}

void FakeFirewall::forgetCalls()
{
    QFile::remove(m_stateFolder + QStringLiteral("/calls.jsonl"));
}

bool FakeFirewall::isAddition(const Call &call)
{
    // For ufw only the first argument counts: {"allow", "from", ...} adds, {"show", "added"} does
    // not. For any other tool one argument starting with --add- suffices, e.g.
    // "--add-rich-rule=..." but not "--query-rich-rule=...".
    if (call.tool == QLatin1String("ufw"))
        return call.arguments.value(0) == QLatin1String("allow");
    return std::any_of(call.arguments.begin(), call.arguments.end(),
                       [](const QString &a) { return a.startsWith(QLatin1String("--add-")); });
}

QJsonObject FakeFirewall::state() const
{
    QFile file(m_stateFolder + QStringLiteral("/state.json"));
    // A missing or unreadable file, like invalid JSON below, gives an empty object, and change()
    // then writes back only its own key.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void FakeFirewall::change(const QString &key, const QJsonValue &value)
{
    // Keys already in state.json are kept; an existing key is overwritten.
    QJsonObject current = state();
    current.insert(key, value);
    writeState(current);
}

void FakeFirewall::writeState(const QJsonObject &state) const
{
    QFile file(m_stateFolder + QStringLiteral("/state.json"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(state).toJson()) < 0)
        ADD_FAILURE() << "cannot write the fake firewall's state";
}

} // namespace tests
