#pragma once

#include <QList>

namespace outbound::magazines {

// The hand-over of the searches to the magazine-sending window, which the shell's window
// commands carry out (the searches cannot link this layer): the listings (IDs of
// ANNUNCI_IMMOBILI, in the caller's order) go to the open window, which queues them as drops
// would, each with its listing's photo flag (FOTOSN), and tells the user what it refused.
// False, and nothing done, when that window is not open; an error of the window is shown in
// the error box.
bool handOverListingsToMagazine(const QList<int> &listingIds);

} // namespace outbound::magazines
