#pragma once

#include <QByteArray>
#include <QString>

namespace tools::makedb {

// The values of the Setup.ini shipped beside the program and its database.
struct SetupIniValues {
    QString connectionString; // [DB] StringaDiConnessione
    QString user;             // [DB] NomeUtente
    QString storedPassword;   // [DB] Password, already in the stored-password form
    QString photoFolder;      // [Percorsi] Percorso Foto
    QString exchangeHost;     // [Connessione] Host
    int exchangePort = 10110;
    int exchangeTimeoutMs = 300000;
    QString supportEmail; // [Connessione] Email Assistenza
};

// The file's text in Windows-1252 with LF line ends; throws platform::text::EncodingError
// when a value cannot be written in that code page.
QByteArray setupIniText(const SetupIniValues &values);

// Writes the file atomically (a failed write leaves the previous file), readable and writable
// by its owner only (0600), since it holds the database password; throws std::runtime_error
// on failure.
void writeSetupIni(const QString &path, const SetupIniValues &values);

} // namespace tools::makedb
