#pragma once

#include "desk/options/OptionsRow.h"

#include <QString>

namespace desk::options {

// The options as the window shows and edits them: passwords in plain text, memo lines ended
// by "\n". fromRow() and toRow() turn it from and into the stored row.
struct OptionsRecord {
    static constexpr int kNoSmsType = -1; // SMS_TIPO null: no route chosen

    QString ragioneSociale;
    QString indirizzo;
    QString cap;
    QString citta;
    QString provincia;
    QString telefono1;
    QString telefono2;
    QString telefono3;
    QString cellulare;
    QString email;
    QString sitoWeb;
    QString partitaIva;
    QString logo;

    QString smtpServer;
    QString smtpAccount;
    QString smtpPassword;
    int smtpPort = 0;
    int smsType = kNoSmsType; // 0 e-mail to SMS provider, 1 HTTP gateway
    QString smsDomain;        // the mail domain (0) or the gateway's user name (1)
    QString smsAccount;       // the provider's account (0) or the gateway password (1)

    int autoForm = 0;
    QString startPassword;
    QString oggettoEmail;
    QString corpoEmail;
    QString oggettoSms;
    QString corpoSms;
    bool generaRiferimento = false;

    bool operator==(const OptionsRecord &other) const = default;

    // Decodes the stored forms: SMTP_PWD and PWD_INGRESSO from the stored-password form,
    // SMS_ACCOUNT of the gateway route from its kept form (a value stored as typed reads as
    // it is), memo line ends "\r\n" to "\n". Nulls read as empty text and 0.
    static OptionsRecord fromRow(const OptionsRow &row);

    // The row to store: every column whose shown value is the one `loaded` shows keeps its
    // stored value as it was (nulls and old forms included), except that a gateway password
    // stored as typed is put into its kept form. Changed values are stored in their stored
    // forms, memo lines ended by "\r\n". Throws platform::text::EncodingError for a
    // password with a character that Windows-1252 cannot hold.
    OptionsRow toRow(const OptionsRow &loaded) const;
};

} // namespace desk::options
