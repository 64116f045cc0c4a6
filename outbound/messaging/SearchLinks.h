#pragma once

#include <functional>

namespace outbound::messaging {

// What the sending windows need of the listing and request searches, which live in lower
// layers: whether each is open, and its title-click handler called with no column (which
// applies its current sort again without changing it). desk/shell installs them at start
// (TFormRicercaAnnunci::DBGridAnnunciTitleClick, TFormRicercaRichieste::
// DBGridRichiesteTitleClick); a search whose link is not installed counts as closed.
// The windows reopen the data module's tables themselves and locate the rows. GUI thread only.
class SearchLinks {
public:
    struct Search {
        std::function<bool()> isOpen;
        std::function<void()> reapplySort;
    };

    static void setListingSearch(Search search);
    static void setRequestSearch(Search search);

    static bool listingSearchOpen();
    static bool requestSearchOpen();
    static void reapplyListingSearchSort();
    static void reapplyRequestSearchSort();
};

} // namespace outbound::messaging
