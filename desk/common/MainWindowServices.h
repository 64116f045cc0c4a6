#pragma once

#include "desk/common/WindowCommands.h"
#include "platform/exchange/ExchangeReply.h"
#include "platform/export/ExportFormat.h"

#include <QSize>
#include <QString>

class QAbstractItemView;
class QWidget;

namespace platform::db {
class Database;
}

namespace desk::data {
class TDataModuleQueryComposte;
}

namespace desk::common {

// What the main window offers the work forms of every layer: the database attachment, the
// shared data module, the folders, the child windows, the grid export and the commands between
// windows. The forms of the record kinds, desk/agenda and outbound cannot link the main window;
// they reach it through mainWindowServices(). GUI thread only.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // The program's one database attachment, open for the main window's whole life; every
    // form makes its own transactions on it.
    virtual platform::db::Database &database() = 0;

    // The shared data module (MemTableAnnunci, MemTableRichieste and their refreshes), made by
    // the main window as the program starts and living as long as it; nullptr before it is
    // made. Only a pointer here: this layer neither makes nor calls it, the layers that link
    // desk/data do.
    virtual desk::data::TDataModuleQueryComposte *dataModule() = 0;

    // The folders prepared at start: the data folder and the photo folder (the listings'
    // media lie below it, one sub-folder per listing).
    virtual QString dataFolder() const = 0;
    virtual QString photoFolder() const = 0;
    // The program folder the main window was started on: Setup.ini and the shipped database
    // lie there. The default is the running executable's folder.
    virtual QString programFolder() const;

    // --- child windows; forms are opened with openChildForm() (OpenChildForm.h) ---
    // Puts a new form into the client area and shows it; a ChildForm gets its stored
    // placement first. The form is freed when it closes, and its frame with it.
    virtual void adoptChildForm(QWidget *form) = 0;
    // Restores an open form from minimised or maximised, shows it and brings it forward;
    // false when the form is on its way out (closed, not yet freed).
    virtual bool raiseChildForm(QWidget *form) = 0;
    // Whether a child window's frame may take `newSize`: it may not be wider than the main
    // window's client area, nor taller than that area below the toolbar less 25 pixels. The
    // main window applies it to every child window's resize: a refused size keeps the old
    // one, and shortly after the frame is moved back so that its top and left are in view.
    virtual bool checkChildFormFits(const QSize &newSize) const = 0;
    // Finestre → Chiudi Tutto: closes the child windows one by one (the agenda minimises
    // itself instead and stays). Stops at the first window that refuses to close (an editor
    // whose user keeps the changes) and returns false then; true when all are closed.
    virtual bool closeAllChildForms() = 0;

    // Writes the rows and visible columns (in their visual order) of `grid` to a file of the
    // format; `word` names the contents in the captions ("Annunci", "Clienti" ...). Asks for
    // the file name and then offers to open it; `quick` writes a temporary HTML file instead
    // and opens it at once (it is deleted when the program ends).
    virtual void exportGrid(platform::gridexport::ExportFormat format, const QString &word,
                            QAbstractItemView *grid, bool quick = false) = 0;

    // The commands between windows of different kinds (open a record, show matches, hand
    // IDs over); the main window owns them.
    virtual WindowCommands &commands() = 0;

    // RemoteTransaction: sends one command to the exchange server («LoginAgenzia|...|») and
    // returns its reply: code 0 for success, another code of the server's, or -1 with an empty text
    // when the exchange itself failed or the user broke it off with the wait window's "Annulla"
    // (the reply then says cancelled, and the caller tells no failure). Blocks until the
    // exchange is over behind the network wait window: the one open (a form that runs several
    // exchanges in a row makes TFormTransazioneRemota first and closes it after the last), else
    // one of its own for the call.
    // Writes the connection log and panel with the command's name, never its fields. A call made
    // while another runs gets -1. Services without an exchange server (test doubles of the main
    // window) keep this default, which fails every call.
    virtual platform::exchange::ExchangeReply remoteTransaction(const QString &command);
    // The file transfers, as RemoteTransaction otherwise: "RiceviFile" of `serverFile` into
    // `localFile` (at most `maxBytes`, else nothing is written) and "SendFile" of `localFile`
    // to `serverFile`. The local file is the caller's argument, never part of a command text
    // (RemoteTransaction refuses the transfers' commands).
    virtual platform::exchange::ExchangeReply
    receiveFile(const QString &serverFile, const QString &localFile, qint64 maxBytes);
    virtual platform::exchange::ExchangeReply sendFile(const QString &localFile,
                                                       const QString &serverFile);

    // The update check that the import and publication windows run before they open: newer
    // database-update scripts are run, and a newer program is installed. False when the updater
    // has been started and the main window is closing for it: the caller then opens nothing.
    // The default checks nothing and returns true.
    virtual bool checkForUpdates();

    // The characters of `text` that are the ASCII digits 0 to 9, in their order; phone numbers
    // are compared this way («+39 (0)55-123 456» gives «39055123456»).
    static QString digitsOnly(const QString &text);
};

// The main window installs its services when it is built and removes them when it goes.
// mainWindowServices() throws std::logic_error when there is no main window (the forms are
// never made before it); findMainWindowServices() returns nullptr then.
MainWindowServices *findMainWindowServices();
MainWindowServices &mainWindowServices();
void setMainWindowServices(MainWindowServices *services);
// mainWindowServices().commands().
WindowCommands &windowCommands();

} // namespace desk::common
