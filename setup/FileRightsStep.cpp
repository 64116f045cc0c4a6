/*
 * Adds a group entry with the given rights to each held object's access list, using a FileSecurity
 * bound to the computer name, and can clear the others' entry. The calls return no errors. Read
 * and write callbacks report them instead, and they store any failure in locals that are checked
 * after each setSecurity. groupHasEntry reads a single descriptor the same way and looks for the
 * group's entry.
 */
#include "setup/FileRightsStep.h"

#include "platform/filesecurity/FileSecurity.h"
#include "platform/filesecurity/SecurityCodes.h"

#include <algorithm>
#include <optional>

namespace setup {

namespace {

using namespace platform::filesecurity;

// An error code and the step at which it occurred, as the callbacks report them.
struct Outcome {
    quint32 error = 0;
    quint32 location = 0;
};

QString reasonOf(const Outcome &outcome)
{
    // Example: error 5 at step 2 reads as the error's text followed by (codice 5, passo 2).
    return QStringLiteral("%1 (codice %2, passo %3)")
        .arg(securityErrorText(outcome.error))
        .arg(outcome.error)
        .arg(outcome.location);
}

// The index of the others' entry, which every access list read holds; -1 when none was read.
int othersIndex(const FileSecurity &security)
{
    const auto &trustees = security.trustees();
    const auto found = std::find_if(trustees.begin(), trustees.end(), [](const auto &item) {
        return item.kind == TrusteeKind::Others;
    });
    return found == trustees.end() ? -1 : static_cast<int>(found - trustees.begin());
}

} // namespace

FileRightsStep::FileRightsStep(QString computerName, Account group)
    : m_computerName(std::move(computerName)), m_group(std::move(group))
{
}

std::vector<RightsFailure> FileRightsStep::apply(const std::vector<RightsTarget> &targets) const
{
    std::vector<RightsFailure> failures;
    FileSecurity security(m_computerName);
    std::optional<Outcome> readFailure;
    std::optional<Outcome> writeFailure;
    security.setOnGetSecurity([&readFailure](const FileSecurity &, quint32 error, quint32 at) {
        // Only failures are recorded, so a later success does not clear an earlier failure on the
        // same target.
        if (error != kNoError)
            readFailure = Outcome{error, at};
    });
    security.setOnSetSecurity([&writeFailure](const FileSecurity &, quint32 error, quint32 at) {
        if (error != kNoError)
            writeFailure = Outcome{error, at};
    });
    for (const RightsTarget &target : targets) {
        // Cleared for each target, so that one object's failure is not reported against the next.
        readFailure.reset();
        writeFailure.reset();
        security.setFileDescriptor(target.descriptor);
        // The same rights go to both kinds; groupHasEntry later checks the kind that matches the
        // object.
        const int index = security.addTrustee(TrusteeKind::Group, m_group.id, m_group.name);
        security.setDirectoryRights(index, target.groupRights);
        security.setFileRights(index, target.groupRights);
        // When othersNothing is set but no others' entry was read, nothing is cleared.
        if (const int others = othersIndex(security); target.othersNothing && others >= 0) {
            security.setDirectoryRights(others, {});
            security.setFileRights(others, {});
        }
        security.setSecurity();
        // The read's error says more than the refusal to write after it.
        if (readFailure)
            failures.push_back({target.path, reasonOf(*readFailure)});
        else if (writeFailure)
            failures.push_back({target.path, reasonOf(*writeFailure)});
    }
    return failures;
}

bool FileRightsStep::groupHasEntry(int descriptor) const
{
    FileSecurity security(m_computerName);
    bool read = false;
    security.setOnGetSecurity(
        [&read](const FileSecurity &, quint32 error, quint32) { read = error == kNoError; });
    security.setFileDescriptor(descriptor);
    const auto &trustees = security.trustees();
    const bool folder = security.isFolder();
    // read is true only if the read callback reported success. The entry counts only if it carries
    // the rights that fit the object: directory rights on a folder, file rights on a file.
    return read && std::any_of(trustees.begin(), trustees.end(), [&](const auto &item) {
               return item.kind == TrusteeKind::Group && item.id == m_group.id &&
                      (folder ? item.directoryRights : item.fileRights).has_value();
           });
}

} // namespace setup
