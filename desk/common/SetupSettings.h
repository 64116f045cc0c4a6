#pragma once

#include <QString>

namespace desk::common {

// The values of Setup.ini in the program folder, with their defaults. The program never writes
// the file; every reader reads it anew, so an edit counts from the next read. A missing file,
// a missing key and a key with an empty value all give the default; so does a Port that is not
// a whole number from 1 to 65535 and a TimeOut that is not a whole number above 0.
//
//   [DB]          StringaDiConnessione  database name or "host:path" (program folder + Zelk.fdb)
//                 NomeUtente            database user ("sysdba")
//                 Password              database password in the stored form (empty)
//   [Percorsi]    Percorso Foto         photo folder (empty: the start computes it)
//   [Connessione] Host                  exchange server (the build's exchange host)
//                 Port                  its TCP port (10110)
//                 TimeOut               connect and read time-out in ms (300000)
//                 Email Assistenza      support mailbox (the build's support address)
//                 Gateway SMS           the SMS gateway's base address, scheme and host
//                                       (the build's gateway address)
class SetupSettings {
public:
    // Reads programFolder/Setup.ini. Never fails: a file that is there but cannot be read
    // gives the defaults too, with readError set.
    static SetupSettings read(const QString &programFolder);
    // Reads the set-up file `iniFile` (for one held open, its "/proc/self/fd/N" path) as
    // programFolder's own: relative names are taken relative to programFolder; an empty name
    // gives the defaults of a missing file. Never fails.
    static SetupSettings readFile(const QString &iniFile, const QString &programFolder);

    // The system's error number (errno) when Setup.ini is there but could not be read
    // (EACCES: a user outside the agency's group); 0 when it was read or is missing. The
    // defaults then stand for nothing the agency set up: the program's start refuses them.
    int readError = 0;

    // The database name as the connection takes it. A name that is neither absolute nor
    // "host:path" is taken relative to the program folder, where the shipped database lies.
    QString databaseName;
    QString databaseUser;
    QString storedDatabasePassword;
    // Empty when not set; a relative folder is taken relative to the program folder too.
    QString photoFolder;
    QString exchangeHost;
    int exchangePort = 10110;
    int exchangeTimeoutMs = 300000;
    QString supportEmail;
    QString smsGatewayAddress;
};

} // namespace desk::common
