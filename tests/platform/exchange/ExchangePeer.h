#pragma once

#include "platform/exchange/ExchangeEndpoint.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tests {

// What the fake exchange server (tools/peers/exchange_server.py) answers in one test; see the
// script's own description for the meaning of each entry.
class ExchangeScript {
public:
    // Reply texts for a whole command («ScaricaAggiornamentiDB|5|») or a command name, in
    // order; the last one answers every further command. Lines separated by "\n".
    ExchangeScript &reply(const QString &command, const QStringList &texts);
    // Exact bytes to send, in order.
    ExchangeScript &rawReply(const QString &command, const QList<QByteArray> &bytes);
    // What "RiceviFile" sends for a server file name.
    ExchangeScript &file(const QString &serverName, const QString &path);
    // The final reply line of a "SendFile".
    ExchangeScript &sendFileReply(const QString &text);
    // A fault at the n-th command of the server's life, or at the nth command of a name.
    ExchangeScript &faultAt(int n, const QString &kind, const QJsonObject &more = {});
    ExchangeScript &faultOn(const QString &name, int nth, const QString &kind,
                            const QJsonObject &more = {});
    // The listings portal behind the server, which answers the portal's and the support
    // request's commands from its own state (see the script for its entries).
    ExchangeScript &portal(const QJsonObject &portal);

    QJsonObject json() const;

private:
    QJsonObject m_portal;
    QJsonObject m_replies;
    QJsonObject m_rawReplies;
    QJsonObject m_files;
    QList<QJsonObject> m_faults;
    QString m_sendFileReply;
};

// The fake exchange server for one test: started on a free port of 127.0.0.1 with the
// build's scrambler settings, stopped when this goes (and by itself after a few minutes).
// Throws std::runtime_error when it cannot be started.
class ExchangePeer {
public:
    explicit ExchangePeer(const ExchangeScript &script = ExchangeScript());
    ~ExchangePeer();
    ExchangePeer(const ExchangePeer &) = delete;
    ExchangePeer &operator=(const ExchangePeer &) = delete;

    quint16 port() const;
    platform::exchange::ExchangeEndpoint endpoint(int timeoutMs = 20000) const;
    // A [Connessione] section of Setup.ini naming this server.
    QByteArray setupIniSection(int timeoutMs = 20000) const;

    // The commands received so far, decoded, in order.
    QStringList commands() const;
    // The same commands as the bytes received (Windows-1252, unscrambled).
    QList<QByteArray> commandBytes() const;
    int connections() const;
    int commandCount() const;
    // What a "SendFile" delivered under the file name part of its server name.
    QByteArray upload(const QString &name) const;

    // Every "SendFile" in order, with the whole server name it named.
    struct SentFile {
        QString serverName;
        QString localName;
        QByteArray content;
    };
    QList<SentFile> sentFiles() const;
    // The portal's state as it stands: {"listings": [...], "agencies": [...]}.
    QJsonObject portalState() const;

private:
    TempDir m_dir;
    std::unique_ptr<PeerProcess> m_process;
};

} // namespace tests
