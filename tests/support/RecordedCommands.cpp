/*
 * A fake of the window commands that records each call as a CommandCall and opens no windows.
 * Every override goes through record(), which appends the name, the IDs in argument order and any
 * text, then calls onCall with the stored entry so a test can check the state at that moment.
 * Commands about a search add the kind's name to the command name. showMatchView() alone also
 * changes data, by setting the module's listings or requests table to the match view. The closing
 * commands and isSearchOpen() answer from the public flags.
 */
#include "tests/support/RecordedCommands.h"

#include "desk/common/MainWindowServices.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"

namespace tests {

using desk::common::SearchDefault;
using desk::common::SearchKind;

// Any kind other than Listings is written as "Requests".
QString kindName(SearchKind kind)
{
    return kind == SearchKind::Listings ? QStringLiteral("Listings") : QStringLiteral("Requests");
}

QStringList RecordedCommands::names() const
{
    QStringList names;
    for (const CommandCall &call : m_calls)
        names << call.name;
    return names;
}

// A call with no IDs gives 0, since value(0) falls back to a default int.
QList<int> RecordedCommands::firstIdsOf(const QString &name) const
{
    QList<int> ids;
    for (const CommandCall &call : m_calls) {
        if (call.name == name)
            ids << call.ids.value(0);
    }
    return ids;
}

// onCall gets the entry as stored, after the append, so calls() already includes it while the
// callback runs.
void RecordedCommands::record(QString name, QList<int> ids, QString text)
{
    m_calls.append({std::move(name), std::move(ids), std::move(text)});
    if (onCall)
        onCall(m_calls.constLast());
}

void RecordedCommands::editListing(int listingId)
{
    record(QStringLiteral("editListing"), {listingId});
}

void RecordedCommands::editClient(int clientId)
{
    record(QStringLiteral("editClient"), {clientId});
}

void RecordedCommands::editRequest(int requestId)
{
    record(QStringLiteral("editRequest"), {requestId});
}

void RecordedCommands::pickClientForListing()
{
    record(QStringLiteral("pickClientForListing"));
}

void RecordedCommands::pickClientForRequest()
{
    record(QStringLiteral("pickClientForRequest"));
}

void RecordedCommands::newRequestFromListing(int listingId)
{
    record(QStringLiteral("newRequestFromListing"), {listingId});
}

void RecordedCommands::openSearch(SearchKind kind, SearchDefault item)
{
    // openSearch(Listings, NewAppointment) records "openSearch Listings" with no IDs and the text
    // "NewAppointment"; any other item is recorded as "GoToRecord".
    record(QStringLiteral("openSearch ") + kindName(kind), {},
           item == SearchDefault::NewAppointment ? QStringLiteral("NewAppointment")
                                                 : QStringLiteral("GoToRecord"));
}

void RecordedCommands::showMatchView(SearchKind kind, int recordId, const QList<int> &ids,
                                     const QString &caption)
{
    // Without main window services or a data module the table step is skipped, and the call is
    // still recorded.
    desk::common::MainWindowServices *services = desk::common::findMainWindowServices();
    if (desk::data::TDataModuleQueryComposte *module =
            services ? services->dataModule() : nullptr) {
        desk::data::MemTable &table =
            kind == SearchKind::Listings ? module->memTableAnnunci() : module->memTableRichieste();
        table.showView(desk::data::MemTableView::matchesOf(recordId, ids));
    }
    // The record ID leads the list: recordId 7 with ids {3, 4} records {7, 3, 4}.
    record(QStringLiteral("showMatchView ") + kindName(kind), QList<int>{recordId} + ids, caption);
}

void RecordedCommands::showListingsOfClient(int clientId)
{
    record(QStringLiteral("showListingsOfClient"), {clientId});
}

void RecordedCommands::showRequestsOfClient(int clientId)
{
    record(QStringLiteral("showRequestsOfClient"), {clientId});
}

bool RecordedCommands::isSearchOpen(SearchKind kind)
{
    // The query is recorded before it is answered, so it shows in names() too.
    record(QStringLiteral("isSearchOpen ") + kindName(kind));
    return searchOpen;
}

void RecordedCommands::reapplySearchSort(SearchKind kind)
{
    record(QStringLiteral("reapplySearchSort ") + kindName(kind));
}

bool RecordedCommands::closeSearch(SearchKind kind)
{
    record(QStringLiteral("closeSearch ") + kindName(kind));
    return closeResult;
}

bool RecordedCommands::closeRecordWindows()
{
    record(QStringLiteral("closeRecordWindows"));
    return closeResult;
}

void RecordedCommands::handOverListingMailing(int listingId, const QList<int> &requestIds)
{
    record(QStringLiteral("handOverListingMailing"), QList<int>{listingId} + requestIds);
}

void RecordedCommands::handOverRequestMailing(int requestId, int clientId,
                                              const QList<int> &listingIds)
{
    // Request, then client, then listings: (10, 20, {1, 2}) records {10, 20, 1, 2}.
    record(QStringLiteral("handOverRequestMailing"), QList<int>{requestId, clientId} + listingIds);
}

bool RecordedCommands::handOverListingsToMagazine(const QList<int> &listingIds)
{
    record(QStringLiteral("handOverListingsToMagazine"), listingIds);
    return false;
}

void RecordedCommands::showSendsOfListing(int listingId)
{
    record(QStringLiteral("showSendsOfListing"), {listingId});
}

void RecordedCommands::showSendsOfRequest(int requestId)
{
    record(QStringLiteral("showSendsOfRequest"), {requestId});
}

void RecordedCommands::printListingSheets(const QString &itemText, int sheetKind,
                                          const QString &ids)
{
    // sheetKind is the only ID; the text joins item text and IDs with "|", as in "Item|1,2".
    record(QStringLiteral("printListingSheets"), {sheetKind}, itemText + QLatin1Char('|') + ids);
}

void RecordedCommands::printRequestSheets(const QString &ids)
{
    record(QStringLiteral("printRequestSheets"), {}, ids);
}

void RecordedCommands::openSmsForm(const QStringList &numbers, const QString &gatewayUser,
                                   const QString &gatewayPassword)
{
    // The numbers are joined by commas, then user and password follow after "|": numbers {"1",
    // "2"} with user u and password p give "1,2|u|p".
    record(QStringLiteral("openSmsForm"), {},
           numbers.join(QLatin1Char(',')) + QLatin1Char('|') + gatewayUser + QLatin1Char('|') +
               gatewayPassword);
}

void RecordedCommands::openSupportRequest()
{
    record(QStringLiteral("openSupportRequest"));
}

void RecordedCommands::refreshSupportRequest()
{
    record(QStringLiteral("refreshSupportRequest"));
}

void RecordedCommands::openOptions(int page)
{
    record(QStringLiteral("openOptions"), {page});
}

void RecordedCommands::prepareAppointment(std::optional<int> listingId,
                                          std::optional<int> requestId)
{
    // An empty optional is recorded as kLinkKept, so (5, nullopt) gives {5, -1}.
    record(QStringLiteral("prepareAppointment"),
           {listingId.value_or(kLinkKept), requestId.value_or(kLinkKept)});
}

void RecordedCommands::setAppointmentRequest(int requestId)
{
    record(QStringLiteral("setAppointmentRequest"), {requestId});
}

void RecordedCommands::showAgendaDay(const QDate &day)
{
    // The day is stored as ISO date text in the text field, with no IDs.
    record(QStringLiteral("showAgendaDay"), {}, day.toString(Qt::ISODate));
}

void RecordedCommands::listAppointmentsOfListing(int listingId)
{
    record(QStringLiteral("listAppointmentsOfListing"), {listingId});
}

void RecordedCommands::listAppointmentsOfRequest(int requestId)
{
    record(QStringLiteral("listAppointmentsOfRequest"), {requestId});
}

void RecordedCommands::listAppointmentsOfClient(int clientId)
{
    record(QStringLiteral("listAppointmentsOfClient"), {clientId});
}

} // namespace tests
