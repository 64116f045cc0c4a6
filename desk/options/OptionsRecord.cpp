/*
 * Converts between the stored options row and the record the window edits. fromRow reads each
 * column through the kTextColumns and kMemoColumns tables and the password and number helpers.
 * toRow decodes the loaded row again as a baseline and writes a column only when the edited value
 * differs from that baseline, so untouched columns keep their exact stored values.
 */
#include "desk/options/OptionsRecord.h"

#include "desk/common/GatewayPassword.h"
#include "desk/common/StoredPassword.h"

#include <utility>

namespace desk::options {

namespace {

using TextMember = QString OptionsRecord::*;

// The columns held as plain text, with their members.
const std::pair<const char *, TextMember> kTextColumns[] = {
    {"AZ_RAGSOC", &OptionsRecord::ragioneSociale},
    {"AZ_INDIRIZZO", &OptionsRecord::indirizzo},
    {"AZ_CAP", &OptionsRecord::cap},
    {"AZ_CITTA", &OptionsRecord::citta},
    {"AZ_PROV", &OptionsRecord::provincia},
    {"AZ_TEL1", &OptionsRecord::telefono1},
    {"AZ_TEL2", &OptionsRecord::telefono2},
    {"AZ_TEL3", &OptionsRecord::telefono3},
    {"AZ_CELL", &OptionsRecord::cellulare},
    {"AZ_EMAIL", &OptionsRecord::email},
    {"AZ_SITOWEB", &OptionsRecord::sitoWeb},
    {"AZ_PIVA", &OptionsRecord::partitaIva},
    {"AZ_LOGO", &OptionsRecord::logo},
    {"SMTP_SERVER", &OptionsRecord::smtpServer},
    {"SMTP_ACCOUNT", &OptionsRecord::smtpAccount},
    {"SMS_DOMAIN", &OptionsRecord::smsDomain},
    {"OGGETTO_EMAIL", &OptionsRecord::oggettoEmail},
    {"OGGETTO_SMS", &OptionsRecord::oggettoSms},
};

// Held apart from kTextColumns because their line ends are converted: "\r\n" when stored, "\n"
// when shown.
const std::pair<const char *, TextMember> kMemoColumns[] = {
    {"CORPO_EMAIL", &OptionsRecord::corpoEmail},
    {"CORPO_SMS", &OptionsRecord::corpoSms},
};

constexpr int kGatewayRoute = 1;

QString text(const OptionsRow &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// A missing or null column gives nullValue, so a null SMS_TIPO reads as kNoSmsType (-1), while a
// null SMTP_PORT or AUTO_FORM reads as 0.
int number(const OptionsRow &row, const char *column, int nullValue = 0)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isValid() && !v.isNull() ? v.toInt() : nullValue;
}

QString memoFromStored(const QString &stored)
{
    QString shown = stored;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// Normalises to "\n" first so that existing "\r\n" pairs are not doubled: "a\r\nb\nc" becomes
// "a\nb\nc" and then "a\r\nb\r\nc".
QString memoToStored(const QString &shown)
{
    QString stored = memoFromStored(shown);
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return stored;
}

QString smsAccountFromStored(const QString &stored, int smsType)
{
    return smsType == kGatewayRoute ? common::fromStoredGatewayPassword(stored) : stored;
}

} // namespace

OptionsRecord OptionsRecord::fromRow(const OptionsRow &row)
{
    OptionsRecord r;
    for (const auto &[column, member] : kTextColumns)
        r.*member = text(row, column);
    for (const auto &[column, member] : kMemoColumns)
        r.*member = memoFromStored(text(row, column));
    r.smtpPassword = common::fromStoredPassword(text(row, "SMTP_PWD"));
    r.startPassword = common::fromStoredPassword(text(row, "PWD_INGRESSO"));
    r.smtpPort = number(row, "SMTP_PORT");
    r.smsType = number(row, "SMS_TIPO", kNoSmsType);
    r.smsAccount = smsAccountFromStored(text(row, "SMS_ACCOUNT"), r.smsType);
    r.autoForm = number(row, "AUTO_FORM");
    r.generaRiferimento = text(row, "GEN_RIFERIMENTO") == QLatin1String("S");
    return r;
}

// Comparing with fromRow(loaded) rather than with the raw row means a column is rewritten only
// when its shown value changed; for example, a null AZ_CITTA shown as empty and left empty stays
// null.
OptionsRow OptionsRecord::toRow(const OptionsRow &loaded) const
{
    const OptionsRecord before = fromRow(loaded);
    OptionsRow row = loaded;
    const auto keepOr = [&](const char *column, bool same, const QVariant &changed) {
        if (!same)
            row.setValue(QString::fromLatin1(column), changed);
    };
    for (const auto &[column, member] : kTextColumns)
        keepOr(column, this->*member == before.*member, this->*member);
    for (const auto &[column, member] : kMemoColumns)
        keepOr(column, this->*member == before.*member, memoToStored(this->*member));
    keepOr("SMTP_PWD", smtpPassword == before.smtpPassword, common::toStoredPassword(smtpPassword));
    keepOr("PWD_INGRESSO", startPassword == before.startPassword,
           common::toStoredPassword(startPassword));
    keepOr("SMTP_PORT", smtpPort == before.smtpPort, smtpPort);
    // kNoSmsType is never written: with no route chosen, SMS_TIPO keeps whatever the loaded row
    // held.
    keepOr("SMS_TIPO", smsType == before.smsType || smsType == kNoSmsType, smsType);
    keepOr("AUTO_FORM", autoForm == before.autoForm, autoForm);
    keepOr("GEN_RIFERIMENTO", generaRiferimento == before.generaRiferimento,
           generaRiferimento ? QStringLiteral("S") : QStringLiteral("N"));

    // SMS_ACCOUNT follows the route stored now: the gateway's password is kept protected,
    // the provider's account plain. A route change re-stores the value in the new form.
    const QString storedAccount = loaded.value(QStringLiteral("SMS_ACCOUNT")).toString();
    // For the gateway route, a non-empty stored account without the kGatewayPasswordMark prefix is
    // in the typed form, so sameForm is false and the account is rewritten even if unchanged:
    // SMS_TIPO 1 with stored "abc" becomes toStoredGatewayPassword("abc"). A change of route also
    // rewrites it in the new route's form.
    const bool sameForm =
        smsType == before.smsType &&
        (smsType != kGatewayRoute || storedAccount.isEmpty() ||
         storedAccount.startsWith(QString::fromLatin1(common::kGatewayPasswordMark)));
    const bool keepAccount = smsAccount == before.smsAccount && sameForm;
    keepOr("SMS_ACCOUNT", keepAccount,
           smsType == kGatewayRoute ? common::toStoredGatewayPassword(smsAccount) : smsAccount);
    return row;
}

} // namespace desk::options
