/*
 * Checks the text form of a grid, in which each column is a run of '0' and '1' from the top row
 * down, closed by a hash. Writing, reading and rotating are plain functions on data, so no window
 * is needed; a last test covers the conversion of column values to key letters.
 */
#include "GridText.h"

#include <gtest/gtest.h>

TEST(GridText, WritesColumnByColumnEachEndingInHash)
{
    // 2 rows, 3 columns, cells (0,0), (1,1), (1,2) on.
    EXPECT_EQ(writeGridText({{true, false}, {false, true}, {false, true}}), "10#01#01#");
    EXPECT_EQ(writeGridText({}), "");
    EXPECT_EQ(writeGridText({{}, {}}), "##");
}

TEST(GridText, ReadsOnlyCellsInsideTheGrid)
{
    struct Case {
        const wchar_t* text;
        int rows, cols;
        std::vector<std::tuple<int, int, bool>> cells;
    };
    // A cell missing from the expected list is not reported at all, which differs from being
    // reported as off: "1#" yields (0,0) and says nothing about the other five cells.
    const Case cases[] = {
        {L"10#01#01#", 2, 3, {{0, 0, true}, {1, 0, false}, {0, 1, false}, {1, 1, true}, {0, 2, false}, {1, 2, true}}},
        {L"1#", 2, 3, {{0, 0, true}}},
        // Longer columns and more columns than the grid: the extra characters are dropped.
        {L"1101#1#1#", 2, 2, {{0, 0, true}, {1, 0, true}, {0, 1, true}}},
        // Missing final '#', and characters other than '1' turn cells off.
        {L"1x#\u00e91", 2, 2, {{0, 0, true}, {1, 0, false}, {0, 1, false}, {1, 1, true}}},
        {L"", 2, 2, {}},
        {L"111#", 0, 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::tuple<int, int, bool>> got;
        for (const auto& cell : readGridText(c.text, c.rows, c.cols))
            got.emplace_back(cell.row, cell.col, cell.on);
        EXPECT_EQ(got, c.cells) << "text of " << wcslen(c.text) << " characters";
    }
}

TEST(GridText, RotatesWholeColumns)
{
    // Rotating right moves the last column to the front; rotating left moves the first to the end.
    EXPECT_EQ(rotateGridTextRight("10#01#00#"), "00#10#01#");
    EXPECT_EQ(rotateGridTextLeft("10#01#00#"), "01#00#10#");
    EXPECT_EQ(rotateGridTextRight("110#"), "110#");
    EXPECT_EQ(rotateGridTextLeft("110#"), "110#");
    // Several on cells in one column move together.
    EXPECT_EQ(rotateGridTextRight("11#00#"), "00#11#");
    EXPECT_EQ(rotateGridTextLeft(""), "");
}

TEST(GridText, WarpKeyAppendsOneLetterPerNonEmptyColumn)
{
    std::string key = "x";
    // Values 0 to 15 become 'a' to 'p', so 3 gives d and 15 gives p; -1 and 16 add nothing, and
    // the earlier x stays.
    appendWarpKey({3, -1, 2, 2, 15, 16, 0}, key);
    EXPECT_EQ(key, "xdccpa");
}
