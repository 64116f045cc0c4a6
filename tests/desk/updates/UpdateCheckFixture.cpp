/*
 * Helpers behind UpdateCheckFixture. start() launches the fake server, writes its Setup.ini into
 * the program folder and builds the ExchangeLink there; run() hands that link to a new UpdateCheck
 * together with the database, folders, log file and public key. serve() writes a file for the
 * server to hand out and, unless told otherwise, a manifest signed with the fixture's key or a
 * freshly made one. The remaining helpers read or write the OPZIONI row with ID 0 and the
 * catalogue, each in its own committed transaction, or sum up what the prompter showed and the
 * server received.
 */
#include "tests/desk/updates/UpdateCheckFixture.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/exchange/UpdateManifest.h"

#include "BuildSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tests {

void UpdateCheckFixture::start(ExchangeScript script)
{
    peer.emplace(script);
    writeFile(programFolder.file(QStringLiteral("Setup.ini")), peer->setupIniSection());
    // Rebuilt on each start(), after Setup.ini names the new peer; any earlier link is replaced.
    link.emplace(programFolder.path(), build::scrambleKey);
}

desk::updates::UpdateCheck::Outcome UpdateCheckFixture::run(desk::updates::UpdateCheck::Mode mode)
{
    // A new UpdateCheck for every run; the database, folders and link are what carry over between
    // runs.
    desk::updates::UpdateCheck check(*link, db.db(),
                                     {QString::fromLatin1(kCaption),
                                      QString::fromLatin1(kOwnVersion), programFolder.path(),
                                      downloads.path(), logFile, publicKey});
    return check.run(mode);
}

void UpdateCheckFixture::serve(ExchangeScript &script, const QString &serverName,
                               const QByteArray &bytes, const Signed &as, Signature signature)
{
    // The hex hash of the whole server name keeps two names with the same last part from sharing
    // one file in `served`.
    const QString path = served.file(QString::number(qHash(serverName), 16) + QStringLiteral("-") +
                                     QFileInfo(serverName).fileName());
    writeFile(path, bytes);
    script.file(serverName, path);
    if (signature == Signature::None)
        return;
    tools::signer::writeManifest(path, as.kind, as.identity,
                                 signature == Signature::Good
                                     ? keys.privatePem
                                     : tools::signer::generateKeyPair().privatePem);
    script.file(platform::exchange::manifestFileName(serverName),
                platform::exchange::manifestFileName(path));
}

void UpdateCheckFixture::setAggDb(int number)
{
    platform::db::Transaction transaction(db.db());
    platform::db::executeStatement(
        transaction, QStringLiteral("update OPZIONI set AGG_DB = ? where ID = 0"), {number});
    transaction.commit();
}

int UpdateCheckFixture::aggDb()
{
    return option(QStringLiteral("AGG_DB")).toInt();
}

QVariant UpdateCheckFixture::option(const QString &column)
{
    platform::db::Transaction transaction(db.db(), platform::db::TransactionMode::ReadOnly);
    // The column names come from the tests themselves.
    const QVariant value = platform::db::selectValue(
        transaction, QStringLiteral("select %1 from OPZIONI where ID = 0").arg(column));
    transaction.commit();
    return value;
}

bool UpdateCheckFixture::columnExists(const QString &table, const QString &column)
{
    platform::db::Transaction transaction(db.db(), platform::db::TransactionMode::ReadOnly);
    const QVariant count = platform::db::selectValue(
        transaction,
        QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? and "
                       "RDB$FIELD_NAME = ?"),
        {table, column});
    transaction.commit();
    // True when at least one catalogue row matches both names.
    return count.toInt() > 0;
}

QStringList UpdateCheckFixture::messages() const
{
    QStringList texts;
    for (const ScriptedPrompter::Prompt &prompt : prompter.prompts())
        texts << prompt.text;
    return texts;
}

QStringList UpdateCheckFixture::commandNames() const
{
    QStringList names;
    for (const QString &command : peer->commands())
        names << command.section(QLatin1Char('|'), 0, 0);
    return names;
}

} // namespace tests
