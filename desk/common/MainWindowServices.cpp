/*
 * Keeps the installed MainWindowServices in a function-local static pointer and supplies the
 * defaults of its virtual members. The lookups read that pointer, so they see whatever
 * setMainWindowServices last stored, nullptr included.
 */
#include "desk/common/MainWindowServices.h"

#include "desk/common/ProgramFolders.h"

#include <stdexcept>

namespace desk::common {

namespace {

MainWindowServices *&installed()
{
    static MainWindowServices *services = nullptr;
    return services;
}

} // namespace

QString MainWindowServices::programFolder() const
{
    return desk::common::programFolder();
}

QString MainWindowServices::digitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // Only ASCII: QChar::isDigit() would let other scripts' digits through.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

platform::exchange::ExchangeReply MainWindowServices::remoteTransaction(const QString &)
{
    return {};
}

platform::exchange::ExchangeReply MainWindowServices::receiveFile(const QString &, const QString &,
                                                                  qint64)
{
    return {};
}

platform::exchange::ExchangeReply MainWindowServices::sendFile(const QString &, const QString &)
{
    return {};
}

bool MainWindowServices::checkForUpdates()
{
    // True lets the caller go on opening its window, since nothing was checked.
    return true;
}

MainWindowServices *findMainWindowServices()
{
    return installed();
}

MainWindowServices &mainWindowServices()
{
    // Throws rather than dereference a null pointer; forms are made only while the main window
    // exists.
    if (!installed())
        throw std::logic_error("La finestra principale del programma non è disponibile.");
    return *installed();
}

void setMainWindowServices(MainWindowServices *services)
{
    // Stores the pointer without taking ownership. Passing nullptr removes the services, after
    // which mainWindowServices() throws.
    installed() = services;
}

WindowCommands &windowCommands()
{
    return mainWindowServices().commands();
}

} // namespace desk::common
