#pragma once

#include "platform/exchange/ExchangeReply.h"

#include <QString>

namespace outbound::portal {

// The portal's exchanges, through the main window's RemoteTransaction (behind the network
// wait window that the run keeps open), with the checks every transfer of the portal needs.
// A command whose values cannot be sent (PortalCommand) never leaves: it fails like an
// exchange that failed. A reply that says cancelled (the user pressed "Annulla" on the wait
// window) ends the run without a message: tellFailure() and askToGoOnAfter() say nothing then.
// GUI thread only.
class PortalExchange {
public:
    static platform::exchange::ExchangeReply send(const QString &command);

    // "RiceviFile" of `serverFile` into `localFile`; it failed when the transfer failed or the
    // file is larger than `maxBytes` (then nothing is written). A name that cannot go into a
    // command (PortalCommand) fails the same way.
    static platform::exchange::ExchangeReply receive(const QString &serverFile,
                                                     const QString &localFile, qint64 maxBytes);
    // "SendFile" of `localFile` to `serverFile`.
    static platform::exchange::ExchangeReply upload(const QString &localFile,
                                                    const QString &serverFile);

    // The run's question after a failure: Yes goes on (the default).
    static bool askToGoOn(const QString &title, const QString &text);
    // After a failed exchange: the error `text`, or the question; nothing when the user
    // cancelled it (and then no going on).
    static void tellFailure(const platform::exchange::ExchangeReply &reply, const QString &title,
                            const QString &text);
    static bool askToGoOnAfter(const platform::exchange::ExchangeReply &reply, const QString &title,
                               const QString &text);
};

// A file of the user's private temporary folder for one download or upload, deleted when this
// goes. Throws desk::common::SystemPathError when it cannot be made.
class PortalTempFile {
public:
    explicit PortalTempFile(const QString &suffix);
    ~PortalTempFile();
    PortalTempFile(const PortalTempFile &) = delete;
    PortalTempFile &operator=(const PortalTempFile &) = delete;

    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace outbound::portal
