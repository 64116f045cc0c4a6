#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace updater {

// The work of the updater, started by the main program with the downloaded new program's
// path as its one argument:
//  1. wait while the main window exists: the main program holds the lock file "Zelk.lock" of
//     the program folder for its main window's life; it is tried every 100 ms (a lock left by
//     a program that died is taken over). After 10 minutes the wait window is told, and from
//     then on its user may give up: the job then ends at once, with nothing replaced and
//     nothing started (the program as installed, still running, stays in place);
//  2. wait 5 seconds more, while the main program's process ends;
//  3. check the new program's signed manifest (file + ".manifest": a program's, whose hash
//     matches) once more, and its version against the installed one (checkVersion), and put
//     the very bytes checked in place of "Zelk": a new file beside it, renamed over it in one
//     step, so that until then the old program stays whole; the manifest is kept beside it
//     as "Zelk.manifest", which tells the next update what is installed;
//  4. remove the download and its signature, and start "Zelk" without arguments, with the
//     program folder as its working folder.
// When step 3 fails, the old program stays, the user is told why, and the old program is
// started again. The lock is held from step 1 until the new program is in place.
class UpdaterJob {
public:
    struct Settings {
        QString programFolder; // the updater's own folder, where Zelk lies
        QByteArray publicKey;  // of the manifest's signature (the build's setting)
        QString ownVersion;    // the updater's own version (the build's), see checkVersion
        int pollIntervalMs = 100;
        int settleMs = 5000;
        qint64 waitLimitMs = 10 * 60 * 1000; // the wait for the main window before step 1 ends
        // Milliseconds of a steady clock; empty: the system's monotonic clock.
        std::function<qint64()> clock;
    };
    // The wait window's part in step 1: told once when the wait passes its limit, then asked
    // after each try of the lock whether its user gave up.
    struct WaitView {
        std::function<void()> waitTooLong;
        std::function<bool()> cancelled;
    };
    enum class Result { Replaced, Failed, Cancelled };
    // Shows a message to the user and returns when it has been read.
    using TellUser = std::function<void(const QString &message)>;

    UpdaterJob(Settings settings, TellUser tellUser, WaitView view = {});

    // `argument` as the main program passed it; double quotes around it are dropped.
    Result run(const QString &argument);

    static QString unquoted(const QString &argument);

private:
    // Throws InstallError unless `offered` may replace the program at `target`. The version in
    // place is the one the signed manifest kept beside it names, when that manifest is of the
    // program's very bytes (installedVersion): the offer must be newer. Without one (a program
    // installed by the package, or whose manifest is gone or stale) the floor is the updater's
    // own version, and the offer must not be older: an updater comes from the release of the
    // program it was installed with, or was downloaded for the new program as a version newer
    // than the running one, which the main program checked. An own version that is no version
    // lets nothing through.
    void checkVersion(const QString &offered, const QString &target) const;
    void pause(int milliseconds);
    void startProgram(const QString &program);
    qint64 now() const;

    Settings m_settings;
    TellUser m_tellUser;
    WaitView m_view;
};

} // namespace updater
