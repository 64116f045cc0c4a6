#include "SetupIni.h"

#include "platform/text/Cp1252.h"

#include <QSaveFile>

#include <stdexcept>

namespace tools::makedb {

QByteArray setupIniText(const SetupIniValues &values)
{
    QString text;
    const auto entry = [&text](const QString &key, const QString &value) {
        text += key + QLatin1Char('=') + value + QLatin1Char('\n');
    };
    text += QStringLiteral("[DB]\n");
    entry(QStringLiteral("StringaDiConnessione"), values.connectionString);
    entry(QStringLiteral("NomeUtente"), values.user);
    entry(QStringLiteral("Password"), values.storedPassword);
    text += QStringLiteral("\n[Percorsi]\n");
    entry(QStringLiteral("Percorso Foto"), values.photoFolder);
    text += QStringLiteral("\n[Connessione]\n");
    entry(QStringLiteral("Host"), values.exchangeHost);
    entry(QStringLiteral("Port"), QString::number(values.exchangePort));
    entry(QStringLiteral("TimeOut"), QString::number(values.exchangeTimeoutMs));
    entry(QStringLiteral("Email Assistenza"), values.supportEmail);
    return platform::text::encodeCp1252(text);
}

void writeSetupIni(const QString &path, const SetupIniValues &values)
{
    const QByteArray bytes = setupIniText(values);
    QSaveFile file(path);
    // The file holds the database password: the owner's alone, set before a byte is written
    // (the set-up program later gives the agency's group read access). QSaveFile would
    // otherwise carry over the rights of the file it replaces.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

} // namespace tools::makedb
