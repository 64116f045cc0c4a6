#include "setup/FileRightsStep.h"

#include "platform/filesecurity/FileSecurity.h"
#include "platform/filesecurity/SecurityCodes.h"

#include <optional>

namespace setup {

namespace {

using namespace platform::filesecurity;

struct Outcome {
    quint32 error = 0;
    quint32 location = 0;
};

QString reasonOf(const Outcome &outcome)
{
    return QStringLiteral("%1 (codice %2, passo %3)")
        .arg(securityErrorText(outcome.error))
        .arg(outcome.error)
        .arg(outcome.location);
}

} // namespace

FileRightsStep::FileRightsStep(QString computerName, QString group)
    : m_computerName(std::move(computerName)), m_group(std::move(group))
{
}

std::vector<RightsFailure> FileRightsStep::apply(const QStringList &paths, FileRights rights) const
{
    std::vector<RightsFailure> failures;
    FileSecurity security(m_computerName);
    std::optional<Outcome> readFailure;
    std::optional<Outcome> writeFailure;
    security.setOnGetSecurity([&readFailure](const FileSecurity &, quint32 error, quint32 at) {
        if (error != kNoError)
            readFailure = Outcome{error, at};
    });
    security.setOnSetSecurity([&writeFailure](const FileSecurity &, quint32 error, quint32 at) {
        if (error != kNoError)
            writeFailure = Outcome{error, at};
    });
    for (const QString &path : paths) {
        readFailure.reset();
        writeFailure.reset();
        security.setFileName(path);
        const int index = security.addTrustee(m_computerName, m_group, TrusteeKind::Group);
        security.setDirectoryRights(index, rights);
        security.setFileRights(index, rights);
        security.setSecurity();
        // The read's error says more than the refusal to write after it.
        if (readFailure)
            failures.push_back({path, reasonOf(*readFailure)});
        else if (writeFailure)
            failures.push_back({path, reasonOf(*writeFailure)});
    }
    return failures;
}

} // namespace setup
