/*
 * Checks the grid that holds a warp pattern: its built-in operations, the letter key read from its
 * cells and its text form. The operations table gives the expected row for each column, and its
 * order is the operation index. The operation tests load an entry by index and compare the grid's
 * pattern and key with the table, then feed the key to KeyPermutation to see that it reorders
 * positions as the picture shows. The fixture's make() supplies the grids and adds them to a
 * frame.
 */
#include "WarpGrid.h"

#include "GridTestSupport.h"
#include "KeyPermutation.h"
#include "WarpOperations.h"

#include <gtest/gtest.h>

namespace {

class WarpGridTest : public ::testing::Test {
protected:
    // The default of 16 columns matters: the operation tests expect patterns of 16 entries, and
    // the largest operations fill them all.
    WarpGrid* make(int rows = 16, int cols = 16)
    {
        auto* grid = new WarpGrid(frame.get(), wxID_ANY, rows, cols, 8, 10, true);
        frame.add(grid);
        return grid;
    }
    static std::string keyOf(const WarpGrid& grid)
    {
        // getWarpKey() appends, so the key has to start out empty.
        std::string key;
        grid.getWarpKey(key);
        return key;
    }
    TestFrame frame;
};

// The index in rows is the column and the value is the row that is on, counted from the top. The
// length is the operation's size.
struct Expected {
    const char* name;
    std::vector<int> rows;
};

const Expected operations[] = {
    {"invert 2x2", {1, 0}},
    {"invert 4x4", {3, 2, 1, 0}},
    {"invert 8x8", {7, 6, 5, 4, 3, 2, 1, 0}},
    {"invert 16x16", {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
    {"glide east 4x4", {3, 0, 2, 1}},
    {"glide east 8x8", {0, 7, 1, 6, 2, 5, 3, 4}},
    {"glide east 16x16", {0, 15, 1, 14, 2, 13, 3, 12, 4, 11, 5, 10, 6, 9, 7, 8}},
    {"glide west 4x4", {1, 2, 0, 3}},
    {"glide west 8x8", {3, 4, 2, 5, 1, 6, 0, 7}},
    {"glide west 16x16", {8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15, 0}},
    {"flip center 4x4", {0, 2, 1, 3}},
    {"flip center 8x8", {0, 1, 5, 4, 3, 2, 6, 7}},
    {"flip center 16x16", {0, 1, 2, 3, 4, 11, 10, 9, 8, 7, 6, 5, 12, 13, 14, 15}},
    {"invert&flip center 4x4", {3, 1, 2, 0}},
    {"invert&flip center 8x8", {7, 6, 2, 3, 4, 5, 1, 0}},
    {"invert&flip center 16x16", {15, 14, 13, 12, 5, 6, 7, 8, 9, 10, 11, 4, 3, 2, 1, 0}},
    {"2nd half 1st 4x4", {2, 3, 0, 1}},
    {"2nd half 1st 8x8", {4, 5, 6, 7, 0, 1, 2, 3}},
    {"2nd half 1st 16x16", {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7}},
    {"2nd half 1st&inv 1st 4x4", {2, 3, 1, 0}},
    {"2nd half 1st&inv 1st 8x8", {4, 5, 6, 7, 3, 2, 1, 0}},
    {"2nd half 1st&inv 1st 16x16", {8, 9, 10, 11, 12, 13, 14, 15, 7, 6, 5, 4, 3, 2, 1, 0}},
    {"sample&hold 4x4", {2, 0, 3, 1}},
    {"sample&hold 8x8", {4, 2, 7, 0, 3, 6, 1, 5}},
    {"sample&hold 16x16", {0, 6, 13, 3, 8, 9, 2, 5, 1, 11, 14, 4, 15, 12, 7, 10}},
};

} // namespace

TEST_F(WarpGridTest, GeometryHasNoLabelsAndSmallCells)
{
    auto* grid = make();
    EXPECT_EQ(grid->GetRowLabelSize(), 0);
    EXPECT_EQ(grid->GetColLabelSize(), 0);
    // 8 and 10 are the row height and column width that make() passes; asking for the last row and
    // column shows that they reach the far corner.
    EXPECT_EQ(grid->GetRowSize(15), 8);
    EXPECT_EQ(grid->GetColSize(15), 10);
    EXPECT_TRUE(grid->isSingleSelection());
}

TEST_F(WarpGridTest, AllOperationsLoadWithTheirKeys)
{
    auto* grid = make();
    // These two must hold before the loop starts, since it uses the same index for the grid and
    // for the table.
    ASSERT_EQ(grid->operationCount, 25);
    ASSERT_EQ(warpTableSize(), std::size(operations));
    for (unsigned i = 0; i < 25; ++i) {
        const Expected& op = operations[i];
        EXPECT_EQ(grid->getOperationName(i), op.name);
        grid->applyOperation(i);
        std::vector<int> pattern;
        grid->getPattern(pattern);
        std::vector<int> expected = op.rows;
        // Columns beyond the operation's size read as -1: "invert 2x2" gives 1, 0 and then
        // fourteen times -1.
        expected.resize(16, -1);
        EXPECT_EQ(pattern, expected) << op.name;
        EXPECT_EQ(onCells(*grid).size(), op.rows.size()) << op.name;

        // The key has one letter per used column, 'a' for row 0, so rows {1, 0} give "ba".
        std::string key;
        for (int row : op.rows)
            key += static_cast<char>('a' + row);
        EXPECT_EQ(keyOf(*grid), key) << op.name;
    }
}

TEST_F(WarpGridTest, KeyOfAnOperationPermutesLikeItsPicture)
{
    // Each column's row is the source sent to that output position, so the
    // key applied to positions 0, 1, 2, ... reproduces the table, block by block.
    auto* grid = make();
    for (unsigned i = 0; i < 25; ++i) {
        grid->applyOperation(i);
        const std::vector<int>& rows = operations[i].rows;
        // 32 is a multiple of the operation sizes 2, 4, 8 and 16, so the positions split into
        // whole blocks and even the largest key is applied twice.
        std::vector<int> positions(32);
        for (int p = 0; p < 32; ++p)
            positions[p] = p;
        KeyPermutation<int> warp(keyOf(*grid), positions);
        std::vector<int> warped;
        warp.apply(warped);
        const int len = static_cast<int>(rows.size());
        // The first term is the start of the block and the second the row within it. For "glide
        // east 4x4", position 5 is column 1 of block 1, whose row is 0, so the value there is 4 *
        // 1 + 0 = 4.
        for (int p = 0; p < 32; ++p)
            EXPECT_EQ(warped[p], len * (p / len) + rows[p % len]) << operations[i].name << " position " << p;
    }
}

TEST_F(WarpGridTest, IndexWrapsModulo25)
{
    auto* grid = make();
    // 25 wraps to entry 0, and 27 below to entry 2.
    grid->applyOperation(25);
    EXPECT_EQ(keyOf(*grid), "ba");
    EXPECT_EQ(grid->getOperationName(25), "invert 2x2");
    EXPECT_EQ(grid->getOperationName(27), "invert 8x8");
    // 4294967295 leaves 20 when divided by 25. Taken as a signed 32-bit number it would be -1 and
    // give a negative remainder, so this holds the index to unsigned arithmetic.
    EXPECT_EQ(grid->getOperationName(4294967295u), operations[4294967295u % 25].name);
    grid->applyOperation(4294967295u);
    std::vector<int> pattern;
    grid->getPattern(pattern);
    // Cuts off the columns the operation doesn't use, since the table lists the used ones alone.
    pattern.resize(operations[4294967295u % 25].rows.size());
    EXPECT_EQ(pattern, operations[4294967295u % 25].rows);
}

TEST_F(WarpGridTest, KeyCases)
{
    auto* grid = make();
    grid->applyOperation(1);
    // Cells are {row, column} pairs: column 0 has row 3 on, which is the 'd' that starts the key.
    EXPECT_EQ(onCells(*grid), (CellSet{{3, 0}, {2, 1}, {1, 2}, {0, 3}}));
    EXPECT_EQ(keyOf(*grid), "dcba");
    // Appended, never cleared.
    std::string key = "x";
    grid->getWarpKey(key);
    grid->getWarpKey(key);
    EXPECT_EQ(key, "xdcbadcba");

    grid->clearAll();
    EXPECT_EQ(keyOf(*grid), "");
    // The same row twice gives the same letter twice; a column with several
    // on cells gives its topmost.
    grid->fromText("0010#0010#1111#");
    // A group before a '#' is one column read from the top: 0010 has its third cell on, hence 'c',
    // and 1111 gives 'a'.
    EXPECT_EQ(keyOf(*grid), "cca");

    // A 16-column operation after a 4-column one leaves nothing of the first.
    grid->applyOperation(4);
    grid->applyOperation(3);
    EXPECT_EQ(onCells(*grid).size(), 16u);
    EXPECT_EQ(keyOf(*grid), "ponmlkjihgfedcba");
}

TEST_F(WarpGridTest, GridTextRoundTripsThroughTheConfigurationForm)
{
    auto* grid = make();
    grid->applyOperation(23);
    const wxString text = grid->toText();
    // Sixteen columns of 16 cells and a '#' each: the text covers the whole grid, though operation
    // 23 fills just 8 columns.
    EXPECT_EQ(text.length(), 16u * 17u);
    auto* other = make();
    other->fromText(text);
    EXPECT_EQ(keyOf(*other), keyOf(*grid));
}
