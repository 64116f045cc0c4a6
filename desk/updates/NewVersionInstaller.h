#pragma once

#include "desk/updates/RemoteDownload.h"

#include <QByteArray>
#include <QString>

namespace desk::updates {

// The new-version step of the update check: the updater ("NuovoUpdate|") and the new program
// ("NuovaVersione|") are downloaded with their signed manifests into a private folder and
// checked (an updater's and a program's manifest, each of a version strictly newer than the
// running program's);
// the updater is then installed as "Update" in the program folder and started with the new
// program's path as its one argument and the program folder as its working folder. The
// updater checks the new program's manifest once more right before it puts it in place of
// "Zelk".
class NewVersionInstaller {
public:
    struct Settings {
        QString programFolder; // where Update goes and Zelk lies
        QString workFolder;    // a private folder that outlives the main program
        QString ownVersion;    // of the running program
        QByteArray publicKey;  // of the manifests' signatures
    };

    NewVersionInstaller(RemoteExchange remote, Settings settings);

    // True when the updater runs; the main window must close then so that it can go on.
    // False when any step failed: the program goes on as it is.
    bool fetchAndStart();

private:
    RemoteExchange m_remote;
    Settings m_settings;
};

} // namespace desk::updates
