#pragma once

#include "desk/updates/ExchangeLink.h"
#include "desk/updates/UpdateCheck.h"
#include "tests/platform/exchange/ExchangePeer.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestDatabase.h"
#include "tools/signer/Signer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace tests {

// The update check over a fresh database, against the fake exchange server, with a key pair
// of the test's own: files to hand out are written by serve(), signed unless told otherwise.
class UpdateCheckFixture : public ::testing::Test {
protected:
    static constexpr const char *kOwnVersion = "1.0.0.0";
    static constexpr const char *kCaption = "ZELK - Gestione Agenzia Immobiliare";

    // Starts the server; scriptReplies are added to the script before.
    void start(ExchangeScript script);
    desk::updates::UpdateCheck::Outcome run(desk::updates::UpdateCheck::Mode mode);

    enum class Signature { Good, WrongKey, None };
    // What a served file's manifest says it is: its kind and its version or script number.
    struct Signed {
        platform::exchange::UpdateKind kind;
        QString identity;
    };
    // Writes `bytes` as a file to hand out under `serverName` (and its signed manifest under
    // manifestFileName(serverName)) into `script`.
    void serve(ExchangeScript &script, const QString &serverName, const QByteArray &bytes,
               const Signed &as, Signature signature = Signature::Good);

    void setAggDb(int number);
    int aggDb();
    QVariant option(const QString &column);
    bool columnExists(const QString &table, const QString &column);
    // The texts of the messages shown, in order.
    QStringList messages() const;
    // The commands the server received, by name («VersioneCorrente» ...).
    QStringList commandNames() const;

    TestDatabase db;
    ScriptedPrompter prompter;
    TempDir programFolder;
    TempDir downloads;
    TempDir served;
    tools::signer::KeyPair keys = tools::signer::generateKeyPair();
    // The build's update key the check runs with.
    QByteArray publicKey = keys.publicKey;
    std::optional<ExchangePeer> peer;
    std::optional<desk::updates::ExchangeLink> link;
    QString logFile = downloads.file(QStringLiteral("AggiornamentiDatabase.log"));
};

} // namespace tests
