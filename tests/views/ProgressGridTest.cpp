/*
 * Checks how the grid paints a position in its single row: a black cell with a trail of greys
 * fading out on both sides, and a row label counting from 1. A test gets its grid from make(),
 * which adds it to the fixture's frame, and moves it with showPosition(). greys() then reads the
 * cell backgrounds back, and the result is compared with a whole row built by row().
 */
#include "ProgressGrid.h"

#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ProgressGridTest : public ::testing::Test {
protected:
    ProgressGrid* make(int cols)
    {
        auto* grid = new ProgressGrid(frame.get(), wxID_ANY, cols, 16, 28);
        frame.add(grid);
        return grid;
    }
    // The row as grey levels, one per cell (0 black, 255 white).
    static std::vector<int> greys(const ProgressGrid& grid)
    {
        std::vector<int> row;
        for (int c = 0; c < grid.GetNumberCols(); ++c) {
            const wxColour colour = grid.GetCellBackgroundColour(0, c);
            // Equal channels show that the colour is a grey, so red alone can stand for it here
            // and in the trail test.
            EXPECT_EQ(colour.Red(), colour.Green());
            EXPECT_EQ(colour.Red(), colour.Blue());
            row.push_back(colour.Red());
        }
        return row;
    }
    // Builds the expected row from {column, grey} pairs. Cells not listed must be white, so a
    // comparison also catches paint left over from an earlier position.
    static std::vector<int> row(int cols, std::initializer_list<std::pair<int, int>> painted)
    {
        std::vector<int> expected(cols, 255);
        for (const auto& [c, g] : painted)
            expected[c] = g;
        return expected;
    }
    TestFrame frame;
};

} // namespace

TEST_F(ProgressGridTest, TrailColoursByColumnCount)
{
    struct Case {
        int cols;
        std::vector<int> greys;
    };
    // The cases sit on both sides of the steps at 4, 8, 16 and 32 columns: 16 columns give three
    // greys, 17 give four. The first grey is the position's own black.
    const Case cases[] = {
        {1, {0}}, {4, {0}}, {5, {0, 248}}, {8, {0, 248}}, {9, {0, 240, 248}}, {16, {0, 240, 248}},
        {17, {0, 224, 240, 248}}, {32, {0, 224, 240, 248}}, {33, {0, 192, 224, 240, 248}},
    };
    for (const auto& c : cases) {
        auto* grid = make(c.cols);
        std::vector<int> got;
        for (const auto& colour : grid->getTrailColours())
            got.push_back(colour.Red());
        EXPECT_EQ(got, c.greys) << c.cols << " columns";
        EXPECT_EQ(grid->getTrailLength(), static_cast<int>(c.greys.size()));
    }
}

TEST_F(ProgressGridTest, PositionTrailAndLabel)
{
    auto* grid = make(16);
    EXPECT_EQ(grid->GetColLabelSize(), 0);
    // A new grid already stands at position 0; the left half of the trail falls off the row.
    EXPECT_EQ(greys(*grid), row(16, {{0, 0}, {1, 240}, {2, 248}}));
    EXPECT_EQ(grid->GetRowLabelValue(0), "1 / 16");

    grid->showPosition(5);
    EXPECT_EQ(greys(*grid), row(16, {{5, 0}, {4, 240}, {6, 240}, {3, 248}, {7, 248}}));
    EXPECT_EQ(grid->GetRowLabelValue(0), "6 / 16");
    grid->showPosition(5);
    EXPECT_EQ(greys(*grid), row(16, {{5, 0}, {4, 240}, {6, 240}, {3, 248}, {7, 248}}));

    grid->showPosition(15);
    EXPECT_EQ(greys(*grid), row(16, {{15, 0}, {14, 240}, {13, 248}}));
    // A negative position changes neither the cells nor the label.
    grid->showPosition(-1);
    EXPECT_EQ(greys(*grid), row(16, {{15, 0}, {14, 240}, {13, 248}}));
    EXPECT_EQ(grid->GetRowLabelValue(0), "16 / 16");

    // Outside the row only the trail cells that fall inside are painted.
    grid->showPosition(16);
    // Position 16 has no cell of its own: distance 1 lands on column 15 and distance 2 on 14.
    EXPECT_EQ(greys(*grid), row(16, {{15, 240}, {14, 248}}));
    grid->showPosition(1 << 30);
    EXPECT_EQ(greys(*grid), row(16, {}));
}

TEST_F(ProgressGridTest, TrailLengthFollowsTheColumnCount)
{
    auto* wide = make(32);
    wide->showPosition(10);
    EXPECT_EQ(greys(*wide), row(32, {{10, 0}, {9, 224}, {11, 224}, {8, 240}, {12, 240}, {7, 248}, {13, 248}}));
    auto* four = make(4);
    four->showPosition(2);
    EXPECT_EQ(greys(*four), row(4, {{2, 0}}));

    auto* grid = make(16);
    grid->setColCount(8);
    // After the change from 16 to 8 columns the trail has two greys instead of three, and the
    // label counts to 8.
    grid->reset();
    EXPECT_EQ(greys(*grid), row(8, {{0, 0}, {1, 248}}));
    EXPECT_EQ(grid->GetRowLabelValue(0), "1 / 8");
}

TEST_F(ProgressGridTest, IgnoresTheMouse)
{
    auto* grid = make(8);
    // With 8 columns the trail covers columns 2 to 4, so column 6, clicked below, is white and
    // paint there would show.
    grid->showPosition(3);
    const std::vector<int> before = greys(*grid);
    EXPECT_FALSE(sendGridEvent(*grid, wxEVT_GRID_CELL_LEFT_CLICK, 0, 6));
    EXPECT_FALSE(sendGridEvent(*grid, wxEVT_GRID_CELL_LEFT_DCLICK, 0, 6));
    EXPECT_FALSE(sendGridEvent(*grid, wxEVT_GRID_LABEL_LEFT_CLICK, 0, -1));
    EXPECT_FALSE(sendGridEvent(*grid, wxEVT_GRID_LABEL_RIGHT_CLICK, 0, -1));
    EXPECT_FALSE(sendRangeSelect(*grid, 0, 1, 0, 5));
    EXPECT_EQ(greys(*grid), before);
}
