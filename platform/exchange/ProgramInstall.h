#pragma once

#include "platform/exchange/UpdateManifest.h"

#include <QByteArray>
#include <QString>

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

// Verifies `downloaded` against its signed manifest (UpdateManifest.h), which must be of
// `kind` (the updater or the program), and installs the very bytes it checked in place of
// `target`. Throws InstallError, for a manifest that does not verify too. Whether the
// manifest's version is newer than what runs is the caller's check, made before.
void installSignedProgram(const QString &downloaded, const QString &target, UpdateKind kind,
                          const QByteArray &publicKey);

} // namespace platform::exchange
