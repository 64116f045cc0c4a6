/*
 * Runs the "Strumenti" commands. The options window is opened in the mode it is given. The SQL
 * console opens only after the access code prompt succeeds, and afterwards the data module's
 * in-memory tables of requests and listings are closed.
 */
#include "desk/options/OptionsCommands.h"

#include "BuildSettings.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/common/StoredPassword.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/options/TFormOpzioni.h"
#include "desk/options/TFormSQL.h"

namespace desk::options {

void OptionsCommands::openOptions(QWidget *owner, int mode)
{
    TFormOpzioni form(OptionsFolders::current(), owner);
    form.setOptionsMode(mode);
    form.exec();
}

QString OptionsCommands::sqlConsoleAccessCode()
{
    return common::fromStoredPassword(QString::fromLatin1(build::sqlConsoleCode));
}

void OptionsCommands::openSqlConsole(QWidget *owner)
{
    if (!common::prompter().askPassword(QString::fromLatin1(TFormSQL::kCaption),
                                        sqlConsoleAccessCode()))
        return;
    {
        // The inner scope destroys the console before the tables are closed.
        TFormSQL console(common::mainWindowServices().database(), owner);
        console.exec();
    }
    // Without a data module, nothing is closed.
    if (data::TDataModuleQueryComposte *module = common::mainWindowServices().dataModule()) {
        module->memTableRichieste().close();
        module->memTableAnnunci().close();
    }
}

} // namespace desk::options
