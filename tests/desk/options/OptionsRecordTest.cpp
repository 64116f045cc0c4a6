/*
 * Checks how OptionsRecord converts between a stored options row and the editable record. fromRow
 * turns stored passwords and CRLF memos into plain text. toRow(loaded) turns edited fields back
 * into stored form and leaves untouched columns as they were loaded, so differingColumns lists
 * only real edits. The SMS_ACCOUNT column is stored protected or as typed depending on the SMS
 * type.
 */
#include "desk/options/OptionsRecord.h"
#include "desk/common/GatewayPassword.h"
#include "desk/common/StoredPassword.h"

#include <gtest/gtest.h>

using namespace desk::options;
using desk::common::toStoredPassword;

namespace {

OptionsRow storedRow()
{
    // Every column is first set to an empty string so none stays null. A few columns are then
    // given values in their stored form: passwords go through toStoredPassword, and the memo uses
    // CRLF line ends.
    OptionsRow row;
    for (const QString &column : OptionsRow::columns())
        row.setValue(column, QString());
    row.setValue(QStringLiteral("AUTO_FORM"), 2);
    row.setValue(QStringLiteral("SMTP_PORT"), 587);
    row.setValue(QStringLiteral("SMS_TIPO"), 0);
    row.setValue(QStringLiteral("AZ_RAGSOC"), QStringLiteral("AGENZIA ROSSI"));
    row.setValue(QStringLiteral("SMTP_PWD"), toStoredPassword(QStringLiteral("posta€1")));
    row.setValue(QStringLiteral("PWD_INGRESSO"), toStoredPassword(QStringLiteral("entra")));
    row.setValue(QStringLiteral("CORPO_EMAIL"), QStringLiteral("Gentile,\r\nsaluti"));
    // The flag "S" is what fromRow reads as generaRiferimento being true.
    row.setValue(QStringLiteral("GEN_RIFERIMENTO"), QStringLiteral("S"));
    return row;
}

TEST(OptionsRecord, PasswordsAndMemosAreShownPlain)
{
    const OptionsRecord r = OptionsRecord::fromRow(storedRow());
    EXPECT_EQ(r.smtpPassword, QStringLiteral("posta€1"));
    EXPECT_EQ(r.startPassword, QStringLiteral("entra"));
    // The stored CRLF becomes a bare LF in the record.
    EXPECT_EQ(r.corpoEmail, QStringLiteral("Gentile,\nsaluti"));
    EXPECT_EQ(r.autoForm, 2);
    EXPECT_EQ(r.smtpPort, 587);
    EXPECT_TRUE(r.generaRiferimento);
}

TEST(OptionsRecord, UnchangedRecordGivesTheStoredRowBack)
{
    const OptionsRow loaded = storedRow();
    // A round trip through fromRow and toRow must give back exactly the loaded row; otherwise a
    // save would rewrite columns nobody edited.
    EXPECT_TRUE(OptionsRecord::fromRow(loaded).toRow(loaded).differingColumns(loaded).isEmpty());
}

TEST(OptionsRecord, ChangedPasswordsAreStoredInTheStoredForm)
{
    const OptionsRow loaded = storedRow();
    OptionsRecord r = OptionsRecord::fromRow(loaded);
    r.smtpPassword = QStringLiteral("nuova");
    // A cleared password must be stored as an empty string rather than in stored form.
    r.startPassword.clear();
    r.corpoEmail = QStringLiteral("riga 1\nriga 2");
    const OptionsRow row = r.toRow(loaded);
    EXPECT_EQ(row.value(QStringLiteral("SMTP_PWD")).toString(),
              toStoredPassword(QStringLiteral("nuova")));
    EXPECT_EQ(row.value(QStringLiteral("PWD_INGRESSO")).toString(), QString());
    EXPECT_EQ(row.value(QStringLiteral("CORPO_EMAIL")).toString(),
              QStringLiteral("riga 1\r\nriga 2"));
    // The list is compared in order, so differingColumns must report the three edited columns in
    // exactly this order.
    EXPECT_EQ(row.differingColumns(loaded),
              QStringList({"PWD_INGRESSO", "SMTP_PWD", "CORPO_EMAIL"}));
}

TEST(OptionsRecord, NullsStayNullWhenNotTouched)
{
    OptionsRow loaded; // every column null
    const OptionsRecord r = OptionsRecord::fromRow(loaded);
    // With SMS_TIPO null the record gets kNoSmsType, and toRow must still give back nulls for
    // fields that were not edited.
    EXPECT_EQ(r.smsType, OptionsRecord::kNoSmsType);
    EXPECT_FALSE(r.generaRiferimento);
    EXPECT_TRUE(r.toRow(loaded).differingColumns(loaded).isEmpty());
}

TEST(OptionsRecord, GatewayPasswordIsProtectedAtRest)
{
    OptionsRow loaded = storedRow();
    OptionsRecord r = OptionsRecord::fromRow(loaded);
    // With SMS type 1, SMS_ACCOUNT is written in protected form. Type 0, the e-mail route below,
    // writes it as typed.
    r.smsType = 1;
    r.smsDomain = QStringLiteral("utente");
    r.smsAccount = QStringLiteral("segreto");
    const OptionsRow row = r.toRow(loaded);
    const QString stored = row.value(QStringLiteral("SMS_ACCOUNT")).toString();
    // The stored text must not contain the typed password. Yet both fromStoredGatewayPassword and
    // a fresh fromRow must give the typed password back.
    EXPECT_FALSE(stored.contains(QStringLiteral("segreto")));
    EXPECT_EQ(desk::common::fromStoredGatewayPassword(stored), QStringLiteral("segreto"));
    EXPECT_EQ(OptionsRecord::fromRow(row).smsAccount, QStringLiteral("segreto"));

    // Back to the e-mail route: the account is stored as typed again.
    OptionsRecord back = OptionsRecord::fromRow(row);
    back.smsType = 0;
    EXPECT_EQ(back.toRow(row).value(QStringLiteral("SMS_ACCOUNT")).toString(),
              QStringLiteral("segreto"));
}

// A gateway password stored as typed by earlier versions is read as it is, and protected at
// the next save.
TEST(OptionsRecord, GatewayPasswordStoredAsTypedIsReadAndThenProtected)
{
    OptionsRow loaded = storedRow();
    loaded.setValue(QStringLiteral("SMS_TIPO"), 1);
    loaded.setValue(QStringLiteral("SMS_ACCOUNT"), QStringLiteral("vecchia"));
    const OptionsRecord r = OptionsRecord::fromRow(loaded);
    // This value lacks kGatewayPasswordMark but is still read as it stands.
    EXPECT_EQ(r.smsAccount, QStringLiteral("vecchia"));
    const QString stored = r.toRow(loaded).value(QStringLiteral("SMS_ACCOUNT")).toString();
    // A single toRow is enough for the mark to be added.
    EXPECT_TRUE(stored.startsWith(QString::fromLatin1(desk::common::kGatewayPasswordMark)));
    EXPECT_EQ(desk::common::fromStoredGatewayPassword(stored), QStringLiteral("vecchia"));
}

} // namespace
