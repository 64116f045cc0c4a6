#pragma once

#include "platform/exchange/ExchangeReply.h"
#include "platform/exchange/UpdateManifest.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace desk::updates {

// The exchange server as the update check uses it: ExchangeLink's calls, or a test's.
struct RemoteExchange {
    // An ordinary command (ExchangeLink::remoteTransaction).
    std::function<platform::exchange::ExchangeReply(const QString &command)> transaction;
    // "RiceviFile" of a server file into a local file of ours, at most maxBytes.
    std::function<platform::exchange::ExchangeReply(const QString &serverFile,
                                                    const QString &localFile, qint64 maxBytes)>
        receiveFile;
};

// What a downloaded file must be to be used: of `kind`, and for a script exactly the number
// `scriptNumber` (the options' AGG_DB + 1), for the updater and the program a version
// strictly newer than `runningVersion`, as its signed manifest says.
struct UpdateRequirement {
    platform::exchange::UpdateKind kind = platform::exchange::UpdateKind::Script;
    int scriptNumber = 0;
    QString runningVersion;
};

// Receives the server file `serverFile` into `localFile` and its signed manifest (server
// file + ".manifest") beside it, and checks both against `requirement` with `publicKey`.
// True with the file's verified bytes in *data; false, with the reason in *why (Italian),
// when a transfer failed or the file is not what was asked for, and then neither file is
// left behind.
bool downloadUpdate(const RemoteExchange &remote, const QString &serverFile,
                    const QString &localFile, const UpdateRequirement &requirement,
                    const QByteArray &publicKey, QByteArray *data = nullptr,
                    QString *why = nullptr);

} // namespace desk::updates
