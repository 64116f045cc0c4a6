#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <memory>
#include <optional>

namespace desk::shell {

// What the start prepares for the main window: the open database and the folders.
struct StartResult {
    std::unique_ptr<platform::db::Database> database;
    QString programFolder;
    QString dataFolder;
    QString photoFolder;
};

// The start of the program before the main window exists, in this order: a stored minimised
// state of the main window becomes normal; the data folder is made; Setup.ini is read; the
// photo folder is chosen and made; the database is opened; the start-up password is asked
// when the options row holds one.
//
// Ends the program (no value) when Setup.ini is there but cannot be read (its defaults would
// name a database the agency does not use), after an error box naming the file and, for a
// user without the right, the agency's group; when the database cannot be opened or read,
// after the error box "Impossibile aprire il Database per il seguente errore SQL:" with
// Firebird's text, or an Italian sentence where the engine refused the file itself (this
// user may not use it: the agency's group again; another program on this computer holds it);
// and silently when the start-up password is refused. A stored start-up password that cannot be
// read is asked for like any other, matches nothing and is reported as damaged. A folder that
// cannot be made is reported and the start goes on: the photo folder may be a network share that is
// away for now.
class StartSequence {
public:
    enum class Outcome { Started, SetupUnreadable, DatabaseFailed, PasswordRefused };

    // programFolder holds Setup.ini and, by default, the database.
    explicit StartSequence(const QString &programFolder);

    Outcome run();
    // The prepared database and folders after Outcome::Started; taken once.
    StartResult takeResult() { return std::move(m_result); }

    // The main window's storage path, whose minimised state the start turns into normal.
    static constexpr const char *kMainWindowStorage = "FormMain";

private:
    void prepareDataFolder();
    void preparePhotoFolder(const QString &databaseName, const QString &configuredPhotoFolder);
    bool openDatabase(const QString &name, const QString &user, const QString &password);
    bool askStartPassword();

    StartResult m_result;
};

} // namespace desk::shell
