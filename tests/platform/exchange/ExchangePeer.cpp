/*
 * Builds a JSON script for the fake exchange server, starts that server as a child process, and
 * reads back what the server recorded. ExchangeScript's setters each return the object so calls
 * chain, and json() gathers their maps and the fault list into one object. The ExchangePeer
 * constructor writes that object to script.json in its temporary directory before the process
 * starts, so the script must be complete when the peer is built. The readers parse files the
 * server writes into the same directory (commands.txt, commands.hex, counts.json, sent.json,
 * portal.json, uploads/), as they stand at the moment of each call.
 */
#include "tests/platform/exchange/ExchangePeer.h"

#include "BuildSettings.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tests {

namespace {

// The peer stops by itself after this, should a test never end.
constexpr int kLifetimeSeconds = 240;

// Keeps the order of the texts; an empty list gives an empty array.
QJsonArray strings(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

} // namespace

ExchangeScript &ExchangeScript::reply(const QString &command, const QStringList &texts)
{
    // QJsonObject::insert replaces, so a second call for the same command discards the earlier
    // replies instead of appending to them.
    m_replies.insert(command, strings(texts));
    return *this;
}

ExchangeScript &ExchangeScript::rawReply(const QString &command, const QList<QByteArray> &bytes)
{
    QJsonArray array;
    for (const QByteArray &b : bytes)
        array.append(QString::fromLatin1(b.toHex()));
    m_rawReplies.insert(command, array);
    return *this;
}

ExchangeScript &ExchangeScript::file(const QString &serverName, const QString &path)
{
    // A later path for the same server name replaces the earlier one.
    m_files.insert(serverName, path);
    return *this;
}

ExchangeScript &ExchangeScript::sendFileReply(const QString &text)
{
    m_sendFileReply = text;
    return *this;
}

ExchangeScript &ExchangeScript::faultAt(int n, const QString &kind, const QJsonObject &more)
{
    QJsonObject fault = more;
    // These keys are inserted after copying `more`, so they override any same-named entry in it.
    fault.insert(QStringLiteral("at"), n);
    fault.insert(QStringLiteral("kind"), kind);
    m_faults.append(fault);
    return *this;
}

ExchangeScript &ExchangeScript::faultOn(const QString &name, int nth, const QString &kind,
                                        const QJsonObject &more)
{
    QJsonObject fault = more;
    // As in faultAt, the fixed keys win over any same-named entries in `more`.
    fault.insert(QStringLiteral("on"), name);
    fault.insert(QStringLiteral("nth"), nth);
    fault.insert(QStringLiteral("kind"), kind);
    m_faults.append(fault);
    return *this;
}

ExchangeScript &ExchangeScript::portal(const QJsonObject &portal)
{
    m_portal = portal;
    return *this;
}

QJsonObject ExchangeScript::json() const
{
    QJsonObject script{{QStringLiteral("replies"), m_replies},
                       {QStringLiteral("raw_replies"), m_rawReplies},
                       {QStringLiteral("files"), m_files}};
    // Faults keep their call order, with faultAt and faultOn entries mixed in one array.
    QJsonArray faults;
    for (const QJsonObject &fault : m_faults)
        faults.append(fault);
    script.insert(QStringLiteral("faults"), faults);
    // Only a null string is left out; an empty string passed to sendFileReply is still written.
    if (!m_sendFileReply.isNull())
        script.insert(QStringLiteral("send_file_reply"), m_sendFileReply);
    // An empty portal object is treated as no portal and leaves the key out.
    if (!m_portal.isEmpty())
        script.insert(QStringLiteral("portal"), m_portal);
    return script;
}

ExchangePeer::ExchangePeer(const ExchangeScript &script)
{
    const QString scriptFile = m_dir.file(QStringLiteral("script.json"));
    // The script file must exist before the process starts, because its path is passed on the
    // command line.
    writeFile(scriptFile, QJsonDocument(script.json()).toJson());
    // The key and both constants come from the build settings, so the server unscrambles with the
    // same values as the client. The lifetime is given in seconds.
    m_process = std::make_unique<PeerProcess>(
        QStringLiteral("exchange_server.py"),
        QStringList{QStringLiteral("--script"), scriptFile, QStringLiteral("--record-dir"),
                    m_dir.path(), QStringLiteral("--key"), QString::number(build::scrambleKey),
                    QStringLiteral("--constant-a"), QString::number(build::scrambleA),
                    QStringLiteral("--constant-b"), QString::number(build::scrambleB),
                    QStringLiteral("--lifetime"), QString::number(kLifetimeSeconds)});
}

// m_process is declared after m_dir, so it is destroyed first and the process object goes before
// its record directory.
ExchangePeer::~ExchangePeer() = default;

quint16 ExchangePeer::port() const
{
    return m_process->port();
}

platform::exchange::ExchangeEndpoint ExchangePeer::endpoint(int timeoutMs) const
{
    return {QStringLiteral("127.0.0.1"), port(), timeoutMs};
}

QByteArray ExchangePeer::setupIniSection(int timeoutMs) const
{
    return "[Connessione]\r\nHost=127.0.0.1\r\nPort=" + QByteArray::number(port()) +
           "\r\nTimeOut=" + QByteArray::number(timeoutMs) + "\r\n";
}

QStringList ExchangePeer::commands() const
{
    QStringList lines =
        QString::fromUtf8(readFile(m_dir.file(QStringLiteral("commands.txt")))).split('\n');
    // A file ending in a newline splits into a final empty item, which is dropped here. For
    // example, "a\nb\n" gives ["a", "b"]. Empty lines in the middle are kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<QByteArray> ExchangePeer::commandBytes() const
{
    QList<QByteArray> commands;
    for (const QByteArray &line :
         readFile(m_dir.file(QStringLiteral("commands.hex"))).split('\n')) {
        // Each line holds one command in hex. Every empty line is skipped, not only the last one.
        if (!line.isEmpty())
            commands << QByteArray::fromHex(line);
    }
    return commands;
}

int ExchangePeer::connections() const
{
    const QJsonObject counts =
        QJsonDocument::fromJson(readFile(m_dir.file(QStringLiteral("counts.json")))).object();
    // A missing key reads as 0, because toInt of an undefined value is 0.
    return counts.value(QStringLiteral("connections")).toInt();
}

int ExchangePeer::commandCount() const
{
    const QJsonObject counts =
        QJsonDocument::fromJson(readFile(m_dir.file(QStringLiteral("counts.json")))).object();
    return counts.value(QStringLiteral("commands")).toInt();
}

QByteArray ExchangePeer::upload(const QString &name) const
{
    return readFile(m_dir.file(QStringLiteral("uploads/") + name));
}

QList<ExchangePeer::SentFile> ExchangePeer::sentFiles() const
{
    QList<SentFile> files;
    // Each entry names a file in the record directory through "file", and that file's contents are
    // read at call time.
    const QJsonArray entries =
        QJsonDocument::fromJson(readFile(m_dir.file(QStringLiteral("sent.json")))).array();
    for (const QJsonValue &entry : entries) {
        const QJsonObject e = entry.toObject();
        files << SentFile{e.value(QStringLiteral("server")).toString(),
                          e.value(QStringLiteral("local")).toString(),
                          readFile(m_dir.file(e.value(QStringLiteral("file")).toString()))};
    }
    return files;
}

QJsonObject ExchangePeer::portalState() const
{
    return QJsonDocument::fromJson(readFile(m_dir.file(QStringLiteral("portal.json")))).object();
}

} // namespace tests
