/*
 * Each step reaches the data module through the main window's services and the open windows
 * through the save-receiver registries by role. In the three save steps each data-module call is
 * wrapped in runGuarded on its own, while requestMadeFromListing makes its calls unwrapped.
 */
#include "desk/searches/SavedRecords.h"

#include "desk/common/ClientSaveReceivers.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/ListingSaveReceivers.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/RequestSaveReceivers.h"
#include "desk/common/WindowCommands.h"
#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"

namespace desk::searches {

using common::runGuarded;

void SavedRecords::listingSaved(int listingId)
{
    using common::ListingSaveReceivers;
    using Role = common::ListingSaveReceiver::Role;
    // The module is looked up once; a null module skips both its calls while every receiver is
    // still notified.
    data::TDataModuleQueryComposte *module = common::mainWindowServices().dataModule();
    if (module)
        runGuarded([&] { module->RefreshListingRow(listingId); });
    ListingSaveReceivers::notify(Role::ListingSearch, listingId);
    ListingSaveReceivers::notify(Role::RequestSearch, listingId);
    if (module)
        runGuarded([&] { module->memTableRichieste().close(); });
    ListingSaveReceivers::notify(Role::ClientSearch, listingId);
    ListingSaveReceivers::notify(Role::MagazineSending, listingId);
}

void SavedRecords::requestSaved(int requestId)
{
    using common::RequestSaveReceivers;
    using Role = common::RequestSaveReceiver::Role;
    if (data::TDataModuleQueryComposte *module = common::mainWindowServices().dataModule()) {
        // Both calls use the one module found in the if condition, and each is guarded on its own.
        runGuarded([&] { module->memTableAnnunci().close(); });
        runGuarded([&] { module->RefreshRequestRow(requestId); });
    }
    RequestSaveReceivers::notify(Role::RequestSearch, requestId);
    RequestSaveReceivers::notify(Role::ListingSearch, requestId);
}

bool SavedRecords::clientSaved(const common::ClientSaveNotice &notice)
{
    using common::ClientSaveReceivers;
    using Role = common::ClientSaveReceiver::Role;
    // Computed before notify, so it reflects the editors open before any receiver runs; a notice
    // with inserted false always gives false.
    const bool givenToAnEditor =
        notice.inserted && (ClientSaveReceivers::isOpen(Role::RequestEditor) ||
                            ClientSaveReceivers::isOpen(Role::ListingEditor));
    ClientSaveReceivers::notify(notice);
    return givenToAnEditor;
}

void SavedRecords::requestMadeFromListing(int listingId, int requestId)
{
    common::WindowCommands &commands = common::windowCommands();
    commands.setAppointmentRequest(requestId);
    data::TDataModuleQueryComposte *module = common::mainWindowServices().dataModule();
    if (module)
        module->RefreshListingRow(listingId);
    commands.closeSearch(common::SearchKind::Listings);
    commands.closeSearch(common::SearchKind::Requests);
    // A null module skips the refreshes, but both searches are still closed.
    if (module) {
        module->memTableAnnunci().close();
        module->RefreshRequestRow(requestId);
    }
}

} // namespace desk::searches
