#include "PlayPosition.h"

#include <gtest/gtest.h>

TEST(PlayPosition, Text)
{
    struct Case {
        int64_t pos, len;
        const char* text;
    } cases[] = {
        {1200, 2500, " 0:01 / 0:02"},
        {1200, 800, ""}, // a loop under one second shows no text
        {0, 0, ""},      // nothing loaded
        {0, 2500, " 0:00 / 0:02"},
        {61500, 125999, " 1:01 / 2:05"},
        {600000, 754000, " 10:00 / 12:34"},
        {999, 1000, " 0:00 / 0:01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayPosition::text(c.pos, c.len), c.text) << c.pos << " of " << c.len;
}

TEST(PlayPosition, SliceUnderThePosition)
{
    EXPECT_EQ(PlayPosition::sliceAt(1200, 2500, 16), 7);
    EXPECT_EQ(PlayPosition::sliceAt(2499, 2500, 16), 15);
    EXPECT_EQ(PlayPosition::sliceAt(1200, 0, 16), 0);
    // pos * cols passes 32 bits: 40 days in ms at 32 slices.
    EXPECT_EQ(PlayPosition::sliceAt(3456000000LL, 3456000001LL, 32), 31);
}

TEST(PlayPosition, HighlightMovesOnlyUnderItsConditions)
{
    struct Case {
        int64_t pos, len;
        int cols, progressSlice;
        bool paneShown;
        int target;
    } cases[] = {
        {1200, 2500, 16, -1, true, 7},
        {1200, 2500, 16, 3, true, 7},
        {0, 2500, 16, 5, true, -1},     // position 0 never moves it
        {1200, 2500, 16, 7, true, -1},  // already there
        {1200, 2500, 16, 3, false, -1}, // progress pane hidden
        {2600, 2500, 16, 3, true, -1},  // past the end: not a slice of the grid
        {1200, 0, 16, 3, true, -1},     // a zero length never moves it
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayPosition::highlightTarget(c.pos, c.len, c.cols, c.progressSlice, c.paneShown), c.target)
            << c.pos << " of " << c.len << " from " << c.progressSlice;
}
