#pragma once

#include "desk/updates/RemoteDownload.h"

#include <QByteArray>
#include <QString>

namespace desk::updates {

// The new-version step of the update check: the updater ("NuovoUpdate|") and the new program
// ("NuovaVersione|") are downloaded with their signatures into a private folder and checked;
// the updater is then installed as "Update" in the program folder and started with the new
// program's path as its one argument and the program folder as its working folder. The
// updater checks the new program once more right before it puts it in place of "Zelk".
class NewVersionInstaller {
public:
    struct Settings {
        QString programFolder; // where Update goes and Zelk lies
        QString workFolder;    // a private folder that outlives the main program
        QByteArray publicKey;  // of the signatures
    };

    NewVersionInstaller(RemoteTransaction remote, Settings settings);

    // True when the updater runs; the main window must close then so that it can go on.
    // False when any step failed: the program goes on as it is.
    bool fetchAndStart();

private:
    RemoteTransaction m_remote;
    Settings m_settings;
};

} // namespace desk::updates
