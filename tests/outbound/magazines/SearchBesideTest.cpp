// Where the sending window and the listing search go when the sending window opens the search.
#include "outbound/magazines/SearchBeside.h"

#include <gtest/gtest.h>

namespace {

using outbound::magazines::SearchBeside;

// Each case gives the area, the sending window's current frame, both minimum sizes and the two
// frames expected back. In every case the sending frame moves to the top-left corner whatever its
// old position, and the search always takes the full area height.
TEST(SearchBeside, TheTwoFramesShareTheAreaSideBySide)
{
    // Case one traced: 730 is wider than half of 1024, so sending gets 512 and search the other
    // 512. Case three: search needs 600, so sending gets 1024 - 600 = 424. Case four: 500 + 600
    // exceeds 800, so search starts at 200 and overlaps sending rather than spill past 800.
    const struct {
        const char *what;
        QSize area;
        QRect sending;
        QSize sendingMinimum;
        QSize searchMinimum;
        QRect placedSending;
        QRect placedSearch;
    } cases[] = {
        {"wide sending window gives up half the area",
         {1024, 600},
         {150, 80, 730, 420},
         {420, 300},
         {360, 300},
         {0, 0, 512, 420},
         {512, 0, 512, 600}},
        {"narrow sending window keeps its width",
         {1024, 600},
         {10, 10, 400, 420},
         {300, 300},
         {360, 300},
         {0, 0, 400, 420},
         {400, 0, 624, 600}},
        {"search needs more than half",
         {1024, 600},
         {0, 0, 730, 420},
         {300, 300},
         {600, 300},
         {0, 0, 424, 420},
         {424, 0, 600, 600}},
        {"the minimums overlap: both stay inside",
         {800, 500},
         {0, 0, 730, 420},
         {500, 300},
         {600, 300},
         {0, 0, 500, 420},
         {200, 0, 600, 500}},
        {"a taller sending window is cut to the area",
         {1024, 400},
         {0, 0, 600, 450},
         {300, 300},
         {360, 300},
         {0, 0, 512, 400},
         {512, 0, 512, 400}},
    };
    // One failing case does not hide the others, because EXPECT keeps the loop going and each
    // message carries the case's label.
    for (const auto &c : cases) {
        const SearchBeside placed =
            SearchBeside::plan(c.area, c.sending, c.sendingMinimum, c.searchMinimum);
        EXPECT_EQ(placed.sending, c.placedSending) << c.what;
        EXPECT_EQ(placed.search, c.placedSearch) << c.what;
        // Checked apart from the exact rectangle: even when the minimums overlap, the search frame
        // must stay inside the area.
        EXPECT_TRUE(QRect(QPoint(0, 0), c.area).contains(placed.search)) << c.what;
    }
}

} // namespace
