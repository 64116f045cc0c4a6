#include "outbound/magazines/SearchBeside.h"

#include "desk/common/MainWindowServices.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace outbound::magazines {

SearchBeside SearchBeside::plan(const QSize &area, const QRect &sending,
                                const QSize &sendingMinimum, const QSize &searchMinimum)
{
    const int searchWant = std::max(searchMinimum.width(), area.width() / 2);
    const int sendingWidth =
        std::max(sendingMinimum.width(), std::min(sending.width(), area.width() - searchWant));
    // When the two minimums do not fit side by side, the search overlaps the sending window's
    // right part rather than leave the area.
    const int searchWidth = std::max(area.width() - sendingWidth, searchMinimum.width());
    SearchBeside placed;
    placed.sending = QRect(0, 0, sendingWidth, std::min(sending.height(), area.height()));
    placed.search = QRect(std::max(0, area.width() - searchWidth), 0,
                          std::min(searchWidth, area.width()), area.height());
    return placed;
}

void SearchBeside::place(QMdiSubWindow &sending, QMdiSubWindow &search)
{
    QMdiArea *area = sending.mdiArea();
    if (!area || &search == &sending)
        return;
    if (search.isMaximized() || search.isMinimized())
        search.showNormal();
    SearchBeside placed = plan(area->viewport()->size(), sending.geometry(),
                               sending.minimumSizeHint(), search.minimumSizeHint());
    // The main window refuses a child taller than its limit (the area below the toolbar less
    // a reserve): the search takes the tallest height it allows.
    const desk::common::MainWindowServices &services = desk::common::mainWindowServices();
    while (placed.search.height() > search.minimumSizeHint().height() &&
           !services.checkChildFormFits(placed.search.size()))
        placed.search.setHeight(placed.search.height() - 1);
    sending.setGeometry(placed.sending);
    search.setGeometry(placed.search);
}

} // namespace outbound::magazines
