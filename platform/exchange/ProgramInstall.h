#pragma once

#include "platform/exchange/UpdateManifest.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace platform::exchange {

// A program file that could not be put in place. what() is the Italian message for the user
// (UTF-8); the file that was there before is untouched.
class InstallError : public std::runtime_error {
public:
    explicit InstallError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Puts `bytes` in place of the executable `target`: they are written to a new file beside it
// (mode of the old file, rwxr-xr-x when there is none), flushed to the disk and renamed over
// the target in one step. Until that step the old program stays whole and runnable, and any
// failure removes the new file. Throws InstallError.
void installProgram(const QByteArray &bytes, const QString &target);

// The caller's check of a verified manifest (its version against what runs), made before
// anything is written; it throws InstallError to refuse the download.
using ManifestCheck = std::function<void(const UpdateManifest &manifest)>;

// Verifies `downloaded` against its signed manifest (UpdateManifest.h), which must be of
// `kind` (the updater or the program), lets `check` refuse it, and installs the very bytes it
// checked in place of `target`. Returns the text of the manifest it verified. Throws
// InstallError, for a manifest that does not verify too.
QByteArray installSignedProgram(const QString &downloaded, const QString &target, UpdateKind kind,
                                const QByteArray &publicKey, const ManifestCheck &check = {});

// Keeps `manifestText` (the manifest of what was just installed) beside `target`, as
// manifestFileName(target), replaced in one step as a program is. False when it could not be
// written; then no manifest is in place, or an older one that installedVersion() no longer
// accepts.
bool keepManifest(const QByteArray &manifestText, const QString &target);

// The version of the program of `kind` at `target`, by the signed manifest kept beside it.
// That file lies where the program's writers may write too, so it counts only when it
// verifies under `publicKey`, is of `kind` and is the manifest of target's very bytes: then it
// can neither raise nor lower the version in place. No value otherwise, and for a program
// installed some other way (by the package: it comes without a manifest).
std::optional<QString> installedVersion(const QString &target, UpdateKind kind,
                                        const QByteArray &publicKey);

} // namespace platform::exchange
