/*
 * Carries out the start before the main window exists. run() calls the private steps in turn,
 * stops at the first one that ends the start, and returns an Outcome naming that step. What the
 * steps prepare is stored in m_result for takeResult(). Each failure is shown through
 * common::prompter() under the main window's caption before returning; folder problems are only
 * warnings. Database errors are shown as an Italian sentence when the engine names the file
 * refusal, and otherwise as the engine's or exception's own text.
 */
#include "desk/shell/StartSequence.h"

#include "BuildSettings.h"
#include "desk/common/FormStorage.h"
#include "desk/common/ProgramFiles.h"
#include "desk/common/ProgramFolders.h"
#include "desk/common/Prompter.h"
#include "desk/common/SetupSettings.h"
#include "desk/common/StoredPassword.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <exception>

namespace desk::shell {

namespace {

QString caption()
{
    return QString::fromUtf8(common::kMainWindowCaption);
}

void reportDatabaseError(const QString &text)
{
    // The "\r\r" separates the fixed lead-in from the error text. This box is used both for open
    // failures and for a failed read of the options row.
    common::prompter().error(
        caption(),
        QStringLiteral("Impossibile aprire il Database per il seguente errore SQL:\r\r") + text);
}

// What a user not (yet) in the agency's group must do: group membership counts from the next
// login, so a user just added still meets this until then.
QString agencyGroupAdvice()
{
    // The group name comes from the build settings, and the text is shared by two messages.
    return QStringLiteral("Per usare Zelk l'utente deve far parte del gruppo «%1»: chiedere "
                          "all'amministratore di aggiungerlo, poi uscire dalla sessione e "
                          "rientrare.")
        .arg(QString::fromUtf8(build::agencyGroup));
}

void reportSetupUnreadable(const QString &file, int error)
{
    const QString name = QDir::toNativeSeparators(file);
    // Only the permission errors EACCES and EPERM get the group advice. Any other errno gets the
    // generic message with its number.
    if (error == EACCES || error == EPERM) {
        common::prompter().error(
            caption(),
            QStringLiteral("Impossibile leggere il file di configurazione «%1»: questo utente "
                           "non ha il permesso di leggerlo.\r\r")
                    .arg(name) +
                agencyGroupAdvice());
        return;
    }
    // The system's own text would come in the locale's language: its number tells support.
    common::prompter().error(caption(),
                             QStringLiteral("Il file di configurazione «%1» c'è, ma non può "
                                            "essere letto (errore di sistema %2): il programma "
                                            "non può essere avviato.")
                                 .arg(name)
                                 .arg(error));
}

// The engine's refusal of the file itself in words the user can act on; Firebird's English
// ("I/O error during \"open\" operation ...") goes to the log.
QString fileRefusalText(const platform::db::DbError &error, const QString &databaseName)
{
    const QString name = QDir::toNativeSeparators(databaseName);
    // Only the two refusals singled out by the engine get their own sentence. FileRefusal::None
    // leaves the switch and falls back to the engine's message.
    switch (error.fileRefusal()) {
    case platform::db::DbError::FileRefusal::AccessDenied:
        return QStringLiteral("Il file del Database «%1» non può essere usato da questo "
                              "utente.\r\r")
                   .arg(name) +
               agencyGroupAdvice();
    case platform::db::DbError::FileRefusal::InUseByAnotherEngine:
        return QStringLiteral("Il Database «%1» è già aperto in un altro programma Zelk su "
                              "questo computer, per esempio quello di un altro utente. Senza "
                              "un server di database il file si apre per un solo programma "
                              "alla volta: chiudere l'altro Zelk e avviare di nuovo il "
                              "programma. Per lavorare in più persone insieme il Database va "
                              "messo su un server Firebird (vedere le istruzioni di "
                              "installazione).")
            .arg(name);
    case platform::db::DbError::FileRefusal::None:
        break;
    }
    return error.message();
}

} // namespace

StartSequence::StartSequence(const QString &programFolder)
{
    // Only the program folder is known at construction; run() fills the other fields.
    m_result.programFolder = programFolder;
}

StartSequence::Outcome StartSequence::run()
{
    // Done first, so the stored state is corrected even when a later step ends the start.
    common::FormStorage::fixMinimisedState(QString::fromLatin1(kMainWindowStorage));

    // Must precede the photo folder, because photoFolderFor falls back on m_result.dataFolder.
    prepareDataFolder();
    const common::SetupSettings setup = common::SetupSettings::read(m_result.programFolder);
    // A nonzero readError is an errno value. It picks the message, which names the full path of
    // the setup file in the program folder.
    if (setup.readError != 0) {
        reportSetupUnreadable(
            QDir(m_result.programFolder).filePath(QString::fromLatin1(common::kSetupIniFileName)),
            setup.readError);
        return Outcome::SetupUnreadable;
    }
    preparePhotoFolder(setup.databaseName, setup.photoFolder);
    // The stored password is decoded before use. openDatabase shows its own error box, so this
    // branch only returns.
    if (!openDatabase(setup.databaseName, setup.databaseUser,
                      common::fromStoredPassword(setup.storedDatabasePassword))) {
        return Outcome::DatabaseFailed;
    }
    // The password step reads the database, so an exception there is reported as a database error.
    // Resetting the database keeps a failed start from handing out an open attachment.
    try {
        if (!askStartPassword()) {
            m_result.database.reset();
            return Outcome::PasswordRefused;
        }
    } catch (const std::exception &e) {
        // An attachment that cannot read the options row is no database of this program.
        m_result.database.reset();
        reportDatabaseError(QString::fromUtf8(e.what()));
        return Outcome::DatabaseFailed;
    }
    return Outcome::Started;
}

void StartSequence::prepareDataFolder()
{
    bool made = false;
    // When the folder cannot be made, the warning is shown but the path is still kept and the
    // start continues.
    m_result.dataFolder = common::prepareDataFolder(&made);
    if (!made) {
        common::prompter().warning(caption(),
                                   QStringLiteral("Impossibile creare la cartella dei dati «%1».")
                                       .arg(QDir::toNativeSeparators(m_result.dataFolder)));
    }
}

void StartSequence::preparePhotoFolder(const QString &databaseName,
                                       const QString &configuredPhotoFolder)
{
    m_result.photoFolder =
        common::photoFolderFor(databaseName, configuredPhotoFolder, m_result.dataFolder);
    // Either check failing only warns; m_result keeps the chosen path.
    if (!QDir().mkpath(m_result.photoFolder) || !QFileInfo(m_result.photoFolder).isDir()) {
        common::prompter().warning(caption(),
                                   QStringLiteral("Impossibile creare la cartella delle foto «%1».")
                                       .arg(QDir::toNativeSeparators(m_result.photoFolder)));
    }
}

bool StartSequence::openDatabase(const QString &name, const QString &user, const QString &password)
{
    // The database is built locally and moved into m_result only after open() succeeds, so a
    // failed open leaves m_result.database empty.
    auto database = std::make_unique<platform::db::Database>();
    try {
        database->open({name, user, password});
    } catch (const platform::db::DbError &e) {
        if (e.fileRefusal() != platform::db::DbError::FileRefusal::None)
            qWarning("Zelk: %s", qUtf8Printable(e.engineMessage()));
        reportDatabaseError(fileRefusalText(e, name));
        return false;
    } catch (const std::exception &e) {
        reportDatabaseError(QString::fromUtf8(e.what()));
        return false;
    }
    m_result.database = std::move(database);
    return true;
}

bool StartSequence::askStartPassword()
{
    QString stored;
    {
        // The read-only transaction is scoped to this block and committed before any dialog opens,
        // so no transaction stays open while the user types.
        platform::db::Transaction transaction(*m_result.database,
                                              platform::db::TransactionMode::ReadOnly);
        stored = platform::db::selectValue(
                     transaction, QStringLiteral("select PWD_INGRESSO from OPZIONI where ID=0"))
                     .toString();
        transaction.commit();
    }
    // No value means the stored text could not be decoded. An empty value means no start-up
    // password is set.
    const std::optional<QString> expected = common::tryFromStoredPassword(stored);
    if (!expected) {
        // A damaged value is no "no password": anyone could start the program by damaging it.
        // The start asks as usual, nothing typed can match, and the user learns why.
        common::prompter().askPassword(caption(), QString(QChar(0xFFFF)));
        common::prompter().error(
            caption(),
            QStringLiteral("La password di avvio memorizzata è danneggiata e non può essere "
                           "verificata: il programma non può essere avviato. Rivolgersi "
                           "all'assistenza."));
        return false;
    }
    if (expected->isEmpty())
        return true;
    // The prompter's answer decides the start. false makes run() release the database and return
    // PasswordRefused.
    return common::prompter().askPassword(caption(), *expected);
}

} // namespace desk::shell
