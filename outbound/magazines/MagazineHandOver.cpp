/*
 * Passes listing IDs from the searches to an already open magazine-sending window, running its
 * hand-over inside runGuarded.
 */
#include "outbound/magazines/MagazineHandOver.h"

#include "outbound/magazines/TFormInvioAnnunciARiviste.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/OpenChildForm.h"

namespace outbound::magazines {

bool handOverListingsToMagazine(const QList<int> &listingIds)
{
    TFormInvioAnnunciARiviste *form = desk::common::findChildForm<TFormInvioAnnunciARiviste>();
    if (!form)
        return false;
    desk::common::runGuarded([&] { form->handOverListings(listingIds); });
    // True once the window was found, however the guarded hand-over ended.
    return true;
}

} // namespace outbound::magazines
