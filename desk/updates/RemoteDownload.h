#pragma once

#include "platform/exchange/ExchangeReply.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace desk::updates {

// Sends one command to the exchange server: MainWindowServices::remoteTransaction, or
// ExchangeLink::remoteTransaction.
using RemoteTransaction = std::function<platform::exchange::ExchangeReply(const QString &)>;

// Receives the server file `serverFile` into `localFile` and its signature (server file
// + ".sig") beside it, and checks the signature with `publicKey`. True with the file's
// verified bytes in *data; false when a transfer failed or the signature does not verify,
// and then neither file is left behind.
bool downloadSigned(const RemoteTransaction &remote, const QString &serverFile,
                    const QString &localFile, const QByteArray &publicKey,
                    QByteArray *data = nullptr);

} // namespace desk::updates
