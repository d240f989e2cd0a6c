/*
 * Checks a grid with one row per named effect and one column per slice. Tests write a row by name
 * or through simulated mouse events, then read it back as an ascending list of column indexes or
 * as the set of cells that are on. The random picker is tested apart from the cells, as it fills a
 * caller's vector and leaves the grid unchanged.
 */
#include "EffectsGrid.h"

#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class EffectsGridTest : public ::testing::Test {
protected:
    // The frame is the parent and deletes the grid, so tests hold a plain pointer and never free
    // it.
    EffectsGrid* make(int cols)
    {
        auto* grid = new EffectsGrid(frame.get(), wxID_ANY, names, cols, 16, -1, false);
        frame.add(grid, 1);
        return grid;
    }
    const std::vector<wxString> names = {"retrigger", "reverse", "tremolo", "tap delay", "lowpass"};
    TestFrame frame;
};

} // namespace

TEST_F(EffectsGridTest, RowsCarryTheEffectNames)
{
    auto* grid = make(16);
    EXPECT_EQ(grid->GetNumberRows(), 5);
    EXPECT_EQ(grid->GetRowLabelValue(2), "tremolo");
    EXPECT_EQ(grid->GetColLabelSize(), 0);
    EXPECT_EQ(grid->GetRowSize(0), 16);
    EXPECT_EQ(grid->GetColSize(0), 28);
    EXPECT_EQ(grid->getEffectNames(), names);
    EXPECT_EQ(grid->findRow("tap delay"), 3);
    // A lookup needs the whole name in the same case; a prefix or another capital gives -1.
    EXPECT_EQ(grid->findRow("tap"), -1);
    EXPECT_EQ(grid->findRow("Tremolo"), -1);
}

TEST_F(EffectsGridTest, SlicesOfARow)
{
    auto* grid = make(16);
    grid->setEffectSlices("reverse", {0, 2});
    // Column 9 is switched on beforehand to show that setting the slices of tremolo replaces the
    // row instead of adding to it.
    grid->setCell(true, 2, 9);
    // With 16 columns, 40 is out of range and is ignored, and the repeated 1 counts once, which
    // leaves 1 and 5.
    grid->setEffectSlices("tremolo", {5, 1, 40, 1});
    std::vector<unsigned> out = {99};
    grid->getEffectSlices("tremolo", out);
    EXPECT_EQ(out, (std::vector<unsigned>{1, 5}));
    grid->getEffectSlices("reverse", out);
    EXPECT_EQ(out, (std::vector<unsigned>{0, 2}));
    grid->getEffectSlices("lowpass", out);
    EXPECT_TRUE(out.empty());

    // An unknown name changes nothing and leaves out alone.
    out = {7};
    grid->setEffectSlices("unknown", {3});
    grid->getEffectSlices("unknown", out);
    EXPECT_EQ(out, (std::vector<unsigned>{7}));
    EXPECT_EQ(onCells(*grid), (CellSet{{1, 0}, {1, 2}, {2, 1}, {2, 5}}));

    // A hidden row keeps its cells and still reports them.
    grid->showRow("tremolo", false);
    EXPECT_EQ(grid->GetRowSize(2), 0);
    grid->getEffectSlices("tremolo", out);
    EXPECT_EQ(out, (std::vector<unsigned>{1, 5}));
}

TEST_F(EffectsGridTest, PickRandomSlices)
{
    auto* grid = make(16);
    std::vector<unsigned> out = {42};
    // More slices than columns is refused and the vector keeps its 42, whereas a request for 0 is
    // valid and empties it.
    grid->pickRandomSlices(out, 17);
    EXPECT_EQ(out, (std::vector<unsigned>{42}));
    grid->pickRandomSlices(out, 0);
    EXPECT_TRUE(out.empty());
    grid->pickRandomSlices(out, 16);
    std::vector<unsigned> all(16);
    for (unsigned i = 0; i < 16; ++i)
        all[i] = i;
    EXPECT_EQ(out, all);

    for (unsigned n : {1u, 5u, 15u}) {
        grid->pickRandomSlices(out, n);
        ASSERT_EQ(out.size(), n);
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_LT(out[i], 16u);
            if (i > 0) {
                EXPECT_LT(out[i - 1], out[i]); // ascending, hence distinct
            }
        }
    }
    // The draw follows the process-wide generator: the same seed, the same columns.
    std::srand(1234);
    std::vector<unsigned> first;
    grid->pickRandomSlices(first, 6);
    std::srand(1234);
    std::vector<unsigned> second;
    grid->pickRandomSlices(second, 6);
    EXPECT_EQ(first, second);
    // Picking returns columns without switching cells on.
    EXPECT_TRUE(onCells(*grid).empty());
}

TEST_F(EffectsGridTest, MouseActionsAreTheOnOffGrids)
{
    auto* grid = make(4);
    // Multi-selection: a click leaves the other cells of the column alone.
    grid->setCell(true, 0, 1);
    sendGridEvent(*grid, wxEVT_GRID_CELL_LEFT_CLICK, 3, 1);
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 1}, {3, 1}}));
    // Row 2 is tremolo, and a click on its label switches on its four columns. The true result
    // means the grid consumed the event.
    EXPECT_TRUE(sendGridEvent(*grid, wxEVT_GRID_LABEL_LEFT_CLICK, 2, -1));
    std::vector<unsigned> out;
    grid->getEffectSlices("tremolo", out);
    EXPECT_EQ(out, (std::vector<unsigned>{0, 1, 2, 3}));
    // The block covers rows 3 to 4 and columns 2 to 3, so lowpass in row 4 gets columns 2 and 3.
    sendRangeSelect(*grid, 3, 2, 4, 3);
    grid->getEffectSlices("lowpass", out);
    EXPECT_EQ(out, (std::vector<unsigned>{2, 3}));
    EXPECT_TRUE(sendGridEvent(*grid, wxEVT_GRID_LABEL_RIGHT_CLICK, 2, -1));
    grid->getEffectSlices("tremolo", out);
    EXPECT_TRUE(out.empty());
}
