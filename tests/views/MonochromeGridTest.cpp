/*
 * Exercises a grid of on/off cells that works in single-selection or multi-selection mode. Tests
 * set cells directly, by text or by pattern, then apply an operation or event and compare the
 * complete set of on cells, so unwanted changes elsewhere show up too. Most events are synthesised
 * and sent straight to the grid; the mouse fixture sends real input and therefore needs a shown,
 * settled frame. The last test runs the operations in turn to check that none leaves a wxGrid
 * update batch open.
 */
#include "MonochromeGrid.h"

#include "GridTestSupport.h"

#include <gtest/gtest.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

namespace {

class MonochromeGridTest : public ::testing::Test {
protected:
    // Each grid becomes a child of the frame and shares its height equally with other grids made
    // in the same test. Callers must not delete it.
    MonochromeGrid* make(int rows, int cols, bool single, int rowHeight = 16, int colWidth = -1)
    {
        auto* grid = new MonochromeGrid(frame.get(), wxID_ANY, rows, cols, rowHeight, colWidth, single);
        frame.add(grid, 1);
        return grid;
    }
    TestFrame frame;
};

} // namespace

TEST_F(MonochromeGridTest, FreshCellsAreOffWhateverTheThemeColour)
{
    auto* grid = make(3, 3, true);
    EXPECT_TRUE(onCells(*grid).empty());
    // Rows and columns added later must start off as well, not just those created with the grid.
    grid->setRowCount(5);
    grid->setColCount(4);
    EXPECT_TRUE(onCells(*grid).empty());
    EXPECT_EQ(grid->toText(), "00000#00000#00000#00000#");
}

TEST_F(MonochromeGridTest, GridTextRoundTrip)
{
    auto* grid = make(2, 3, false);
    setCells(*grid, {{0, 0}, {1, 1}, {1, 2}});
    EXPECT_EQ(grid->toText(), "10#01#01#");
    const wxString text = grid->toText();
    // Emptying the grid first makes sure that the cells found afterwards come from the text.
    grid->clearAll();
    EXPECT_TRUE(onCells(*grid).empty());
    grid->fromText(text);
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 0}, {1, 1}, {1, 2}}));
}

TEST_F(MonochromeGridTest, FromTextDoesNotClearFirst)
{
    auto* grid = make(2, 3, false);
    grid->setCell(true, 1, 0);
    grid->setCell(true, 0, 2);
    // The text names cell (0,0) alone, so (1,0) and (0,2) keep their state.
    grid->fromText("1#");
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 0}, {1, 0}, {0, 2}}));
    // A text larger than the grid changes only the cells inside it.
    grid->fromText("000#111#000#111#");
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 1}, {1, 1}}));
    grid->fromText("");
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 1}, {1, 1}}));
}

TEST_F(MonochromeGridTest, Rotations)
{
    auto* grid = make(2, 3, false);
    grid->fromText("10#01#00#");
    grid->rotateRight();
    EXPECT_EQ(grid->toText(), "00#10#01#");
    grid->fromText("10#01#00#");
    grid->rotateLeft();
    EXPECT_EQ(grid->toText(), "01#00#10#");
    // Several on cells per column survive a round trip.
    grid->fromText("11#01#00#");
    grid->rotateLeft();
    grid->rotateRight();
    EXPECT_EQ(grid->toText(), "11#01#00#");

    // With one column, or none as below, a rotation must leave the grid as it is.
    auto* narrow = make(3, 1, true);
    narrow->fromText("101#");
    narrow->rotateRight();
    EXPECT_EQ(narrow->toText(), "101#");
    narrow->rotateLeft();
    EXPECT_EQ(narrow->toText(), "101#");

    auto* empty = make(3, 0, true);
    empty->rotateRight();
    empty->rotateLeft();
    EXPECT_EQ(empty->toText(), "");
}

TEST_F(MonochromeGridTest, GetPatternAppendsTopmostRowOrMinusOne)
{
    auto* grid = make(3, 3, true);
    // Column 2 has rows 0 and 2 on, and the pattern can hold one row per column, so the topmost,
    // 0, is reported.
    setCells(*grid, {{2, 0}, {0, 2}, {2, 2}});
    std::vector<int> out = {7};
    grid->getPattern(out);
    EXPECT_EQ(out, (std::vector<int>{7, 2, -1, 0}));
    grid->getPattern(out);
    // The four entries already there plus three more, one for each column.
    EXPECT_EQ(out.size(), 7u);
}

TEST_F(MonochromeGridTest, SetPattern)
{
    auto* single = make(3, 3, true);
    // The entry at index c is the row to switch on in column c, and -1 leaves that column empty.
    single->setPattern({2, -1, 0});
    EXPECT_EQ(onCells(*single), (CellSet{{2, 0}, {0, 2}}));
    // The previous pattern is cleared first. Row 5 does not exist in a grid of three rows, so
    // column 1 ends up empty.
    single->setPattern({0, 5, 1});
    EXPECT_EQ(onCells(*single), (CellSet{{0, 0}, {1, 2}}));
    // More entries than columns leaves a single-selection grid cleared ...
    single->setPattern({0, 1, 2, 0});
    EXPECT_TRUE(onCells(*single).empty());
    // ... while a multi-selection grid takes the entries that fit.
    auto* multi = make(3, 3, false);
    multi->setPattern({0, 1, 2, 0});
    EXPECT_EQ(onCells(*multi), (CellSet{{0, 0}, {1, 1}, {2, 2}}));
}

TEST_F(MonochromeGridTest, RowsAndColumnsChangeAtTheEnd)
{
    auto* grid = make(3, 3, true);
    grid->setPattern({0, 1, 2});
    // Shrinking removes the last column and row and with them cell (2,2), leaving (0,0) and (1,1).
    grid->setColCount(2);
    grid->setRowCount(2);
    EXPECT_EQ(grid->toText(), "10#01#");
    // Column 2 returns empty: the cell it held before the shrink is not remembered.
    grid->setColCount(4);
    EXPECT_EQ(grid->toText(), "10#01#00#00#");
    // Indexes outside the grid, beyond the end or negative, are ignored.
    grid->clearRow(9);
    grid->clearColumn(-1);
    grid->clearRow(1);
    EXPECT_EQ(grid->toText(), "10#00#00#00#");
    grid->clearColumn(0);
    EXPECT_TRUE(onCells(*grid).empty());
}

TEST_F(MonochromeGridTest, GeometryAndLabels)
{
    // A column width of -1 asks for a width derived from the row height, here 28 for 16.
    auto* wide = make(2, 2, true, 16, -1);
    EXPECT_EQ(wide->GetDefaultColSize(), 28);
    EXPECT_EQ(wide->GetColSize(1), 28);
    EXPECT_EQ(wide->GetRowSize(1), 16);
    EXPECT_EQ(wide->GetRowLabelSize(), 86);
    EXPECT_EQ(wide->GetColLabelSize(), 16);

    // Requested sizes of 8 and 10 are both raised to 15, the smallest size these rows and columns
    // take.
    auto* small = make(2, 2, true, 8, 10);
    EXPECT_EQ(small->GetRowSize(0), 15);
    EXPECT_EQ(small->GetColSize(0), 15);
    EXPECT_EQ(small->GetColLabelSize(), 15);
    EXPECT_EQ(small->GetLabelTextColour(), wxColour(128, 128, 128));
    EXPECT_EQ(small->GetGridLineColour(), wxColour(192, 192, 192));
    EXPECT_FALSE(small->IsEditable());

    // Labels count from 1 while indexes count from 0, so row 1 is labelled 2.
    small->numberLabels();
    EXPECT_EQ(small->GetRowLabelValue(1), "2");
    EXPECT_EQ(small->GetColLabelValue(0), "1");
}

TEST_F(MonochromeGridTest, ShowRowHidesAndRestoresTheFirstMatchingRow)
{
    auto* grid = make(3, 2, false);
    grid->SetRowLabelValue(0, "reverse");
    grid->SetRowLabelValue(1, "tremolo");
    grid->SetRowLabelValue(2, "tremolo");
    grid->setCell(true, 1, 1);
    // Two rows carry this label; the first is hidden by giving it height 0, and the second keeps
    // its 16.
    grid->showRow("tremolo", false);
    EXPECT_EQ(grid->GetRowSize(1), 0);
    EXPECT_EQ(grid->GetRowSize(2), 16);
    // Hiding affects the height alone, so the cell is still on when the row returns.
    EXPECT_TRUE(grid->isCellOn(1, 1));
    grid->showRow("tremolo", true);
    EXPECT_EQ(grid->GetRowSize(1), 16);
    grid->showRow("nothing", false);
    EXPECT_EQ(grid->GetRowSize(0), 16);
}

TEST_F(MonochromeGridTest, CellClicksInSingleSelection)
{
    auto* grid = make(5, 3, true);
    grid->setCell(true, 3, 1);
    // In single selection, switching on (0,1) switches off (3,1) in the same column.
    EXPECT_FALSE(sendGridEvent(*grid, wxEVT_GRID_CELL_LEFT_CLICK, 0, 1)); // passed on
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 1}}));
    // A click on a cell that is on turns it off, which may leave its column empty.
    sendGridEvent(*grid, wxEVT_GRID_CELL_LEFT_CLICK, 0, 1);
    EXPECT_TRUE(onCells(*grid).empty());
    // Only the first other on cell is turned off.
    setCells(*grid, {{1, 2}, {3, 2}});
    // The search runs from the top: row 1 is switched off, row 3 is not reached and stays on
    // beside the clicked row 4.
    sendGridEvent(*grid, wxEVT_GRID_CELL_LEFT_CLICK, 4, 2);
    EXPECT_EQ(onCells(*grid), (CellSet{{3, 2}, {4, 2}}));
    EXPECT_TRUE(sendGridEvent(*grid, wxEVT_GRID_CELL_LEFT_DCLICK, 4, 2)); // consumed
    EXPECT_EQ(onCells(*grid), (CellSet{{3, 2}, {4, 2}}));
}

TEST_F(MonochromeGridTest, CellClicksInMultiSelectionToggleOnlyTheCell)
{
    auto* grid = make(3, 3, false);
    grid->setCell(true, 2, 1);
    sendGridEvent(*grid, wxEVT_GRID_CELL_LEFT_CLICK, 0, 1);
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 1}, {2, 1}}));
    sendGridEvent(*grid, wxEVT_GRID_CELL_LEFT_CLICK, 2, 1);
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 1}}));
}

TEST_F(MonochromeGridTest, LabelClicks)
{
    auto* single = make(3, 3, true);
    // Rows 0, 0 and 2 are on before the click on the label of row 1; in single selection, filling
    // that row also clears the other cell in each column.
    single->setPattern({0, 0, 2});
    EXPECT_TRUE(sendGridEvent(*single, wxEVT_GRID_LABEL_LEFT_CLICK, 1, -1));
    EXPECT_EQ(single->toText(), "010#010#010#");
    // Column labels and the corner are passed on and change nothing.
    EXPECT_FALSE(sendGridEvent(*single, wxEVT_GRID_LABEL_LEFT_CLICK, -1, 2));
    EXPECT_FALSE(sendGridEvent(*single, wxEVT_GRID_LABEL_LEFT_CLICK, -1, -1));
    // Right clicks are consumed on column labels and the corner too, unlike left clicks, though
    // they change no cell there.
    EXPECT_TRUE(sendGridEvent(*single, wxEVT_GRID_LABEL_RIGHT_CLICK, -1, 2));
    EXPECT_TRUE(sendGridEvent(*single, wxEVT_GRID_LABEL_RIGHT_CLICK, -1, -1));
    EXPECT_EQ(single->toText(), "010#010#010#");
    EXPECT_TRUE(sendGridEvent(*single, wxEVT_GRID_LABEL_RIGHT_CLICK, 1, -1));
    EXPECT_TRUE(onCells(*single).empty());

    auto* multi = make(3, 2, false);
    multi->setCell(true, 0, 0);
    // In multi-selection the row is filled without clearing other rows, so (0,0) stays on.
    sendGridEvent(*multi, wxEVT_GRID_LABEL_LEFT_CLICK, 2, -1);
    EXPECT_EQ(onCells(*multi), (CellSet{{0, 0}, {2, 0}, {2, 1}}));
}

TEST_F(MonochromeGridTest, ColumnLabelClicksReachTheParentRowLabelClicksDoNot)
{
    auto* grid = make(3, 3, true);
    std::vector<std::pair<int, int>> seen;
    // Grid events propagate to the parent when the grid's handler passes them on. This handler
    // then consumes them, so the results of the calls below say nothing about the grid and the
    // recorded positions are compared instead.
    frame.get()->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, [&](wxGridEvent& e) { seen.emplace_back(e.GetRow(), e.GetCol()); });
    sendGridEvent(*grid, wxEVT_GRID_LABEL_LEFT_CLICK, 1, -1);
    sendGridEvent(*grid, wxEVT_GRID_LABEL_LEFT_CLICK, -1, 2);
    sendGridEvent(*grid, wxEVT_GRID_LABEL_LEFT_CLICK, -1, -1);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{-1, 2}, {-1, -1}}));
}

TEST_F(MonochromeGridTest, RangeSelectFillsTheBlock)
{
    struct Case {
        bool single;
        int top, left, bottom, right;
        CellSet expected;
    };
    // The grids start with (0,1) and (4,2) on.
    const Case cases[] = {
        {true, 1, 1, 3, 3, {{1, 1}, {2, 2}, {3, 3}}},
        {true, 1, 1, 1, 4, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {true, 2, 2, 4, 2, {{0, 1}, {2, 2}}},
        {false, 1, 1, 3, 3, {{0, 1}, {4, 2}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2},
                             {1, 3}, {2, 3}, {3, 3}}},
        {false, 1, 1, 1, 4, {{0, 1}, {4, 2}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        // The whole grid is what clearing a selection reports: nothing changes.
        {true, 0, 0, 4, 5, {{0, 1}, {4, 2}}},
        {false, 0, 0, 4, 5, {{0, 1}, {4, 2}}},
    };
    for (const auto& c : cases) {
        // A new grid for each case keeps cells from an earlier case out of the comparison.
        auto* grid = make(5, 6, c.single);
        setCells(*grid, {{0, 1}, {4, 2}});
        EXPECT_FALSE(sendRangeSelect(*grid, c.top, c.left, c.bottom, c.right));
        EXPECT_EQ(onCells(*grid), c.expected)
            << (c.single ? "single " : "multi ") << c.top << "," << c.left << " to " << c.bottom << "," << c.right;
        // The toolkit's own highlight must be gone after the drag, leaving just the cell states
        // visible.
        EXPECT_FALSE(grid->IsSelection());
    }
}

TEST_F(MonochromeGridTest, DeselectEventsChangeNothing)
{
    auto* grid = make(4, 4, true);
    grid->setCell(true, 0, 1);
    // The final false marks a deselection; with true the same block would fill a diagonal.
    EXPECT_FALSE(sendRangeSelect(*grid, 1, 1, 3, 3, false));
    EXPECT_FALSE(sendRangeSelect(*grid, 2, 0, 2, 0, false));
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 1}}));
}

// Real mouse input through the toolkit's own event order.
class MonochromeGridMouseTest : public MonochromeGridTest {
protected:
    // Gives the middle of a cell in screen coordinates, which the input simulator needs.
    // CellToRect ignores scrolling, so the position is first shifted by the scroll offset and then
    // converted from the cell window to the screen. The frame must be shown and laid out
    // beforehand, or the result does not match what is on screen.
    wxPoint cellCentre(MonochromeGrid* grid, int row, int col)
    {
        const wxRect rect = grid->CellToRect(row, col);
        const wxPoint inWindow = grid->CalcScrolledPosition(rect.GetPosition()) +
                                 wxPoint(rect.width / 2, rect.height / 2);
        return grid->GetGridWindow()->ClientToScreen(inWindow);
    }
    // The height comes from the cell in column 0, since a row and its label lie at the same level;
    // the horizontal position is the middle of the label window, which is a separate window with
    // its own origin.
    wxPoint rowLabelCentre(MonochromeGrid* grid, int row)
    {
        const wxRect rect = grid->CellToRect(row, 0);
        const int y = grid->CalcScrolledPosition(rect.GetPosition()).y + rect.height / 2;
        return grid->GetGridRowLabelWindow()->ClientToScreen(wxPoint(grid->GetRowLabelSize() / 2, y));
    }
    void click(const wxPoint& where)
    {
        // The pointer must have arrived before the press, so the pending motion events are
        // processed first.
        sim.MouseMove(where);
        TestFrame::settle(50);
        sim.MouseClick();
        // Wait out the double-click time: a second press soon after is a
        // double click, which the grid consumes without toggling.
        TestFrame::settle(600);
    }
    // Presses at one point and releases at another, with a stop halfway so that the grid sees
    // motion while the button is down. Events are processed after each step; sent in one go, they
    // could be merged and the drag not recognised.
    void drag(const wxPoint& from, const wxPoint& to)
    {
        sim.MouseMove(from);
        TestFrame::settle(50);
        sim.MouseDown();
        TestFrame::settle(50);
        const wxPoint half((from.x + to.x) / 2, (from.y + to.y) / 2);
        sim.MouseMove(half);
        TestFrame::settle(50);
        sim.MouseMove(to);
        TestFrame::settle(50);
        sim.MouseUp();
        TestFrame::settle();
    }
    wxUIActionSimulator sim;
};

TEST_F(MonochromeGridMouseTest, ClicksInSingleSelection)
{
    auto* grid = make(4, 4, true);
    // Cell positions are valid on screen only after layout and showing, so this comes before the
    // first click.
    frame.showAndSettle();
    grid->setCell(true, 3, 1);
    click(cellCentre(grid, 0, 1));
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 1}}));
    click(cellCentre(grid, 2, 2));
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 1}, {2, 2}}));
    // Clicking the only on cell of a column leaves it empty.
    click(cellCentre(grid, 2, 2));
    EXPECT_EQ(onCells(*grid), (CellSet{{0, 1}}));
    // Filling row 3 also switches off (0,1), because column 1 may keep just one cell in this mode.
    click(rowLabelCentre(grid, 3));
    EXPECT_EQ(onCells(*grid), (CellSet{{3, 0}, {3, 1}, {3, 2}, {3, 3}}));
}

TEST_F(MonochromeGridMouseTest, DragsInSingleAndMultiSelection)
{
    auto* single = make(5, 5, true);
    auto* multi = make(5, 5, false);
    frame.showAndSettle();

    // This cell lies outside the dragged block but in one of its columns, so the drag must switch
    // it off.
    single->setCell(true, 4, 2);
    drag(cellCentre(single, 1, 1), cellCentre(single, 3, 3));
    EXPECT_EQ(onCells(*single), (CellSet{{1, 1}, {2, 2}, {3, 3}}));
    single->clearAll();
    drag(cellCentre(single, 1, 1), cellCentre(single, 1, 4));
    EXPECT_EQ(onCells(*single), (CellSet{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));

    drag(cellCentre(multi, 1, 1), cellCentre(multi, 2, 3));
    EXPECT_EQ(onCells(*multi), (CellSet{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
    // A drag upwards and to the left gives the same ordered block.
    multi->clearAll();
    // The drag starts at the lower right, (3,4), and ends at the upper left, (2,2); the grid still
    // gets rows 2 to 3 and columns 2 to 4.
    drag(cellCentre(multi, 3, 4), cellCentre(multi, 2, 2));
    EXPECT_EQ(onCells(*multi), (CellSet{{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 3}, {3, 4}}));
}

TEST_F(MonochromeGridTest, EveryPathEndsItsUpdateBatch)
{
    auto* grid = make(3, 3, true);
    // The list includes the paths that stop early, such as a pattern that is too long, an unknown
    // row label or an unchanged column count, where a closing call is easiest to miss. The
    // operations run in order on one grid, so cell states carry over, which does not matter for
    // the batch count.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"setPattern too long", [&] { grid->setPattern({0, 1, 2, 0}); }},
        {"whole-grid range", [&] { sendRangeSelect(*grid, 0, 0, 2, 2); }},
        {"deselect", [&] { sendRangeSelect(*grid, 0, 0, 1, 1, false); }},
        {"range", [&] { sendRangeSelect(*grid, 0, 0, 1, 1); }},
        {"showRow without match", [&] { grid->showRow("none", false); }},
        {"row label", [&] { sendGridEvent(*grid, wxEVT_GRID_LABEL_LEFT_CLICK, 1, -1); }},
        {"column label", [&] { sendGridEvent(*grid, wxEVT_GRID_LABEL_LEFT_CLICK, -1, 1); }},
        {"cell click", [&] { sendGridEvent(*grid, wxEVT_GRID_CELL_LEFT_CLICK, 2, 2); }},
        {"rotate", [&] { grid->rotateLeft(); }},
        {"fromText", [&] { grid->fromText("1#1#1#1#"); }},
        {"same count", [&] { grid->setColCount(3); }},
    };
    for (const auto& [name, run] : operations) {
        run();
        // wxGrid counts nested batches and holds back repainting while the count is above zero. An
        // unclosed batch would also carry over into the later checks, so the first name reported
        // is the one to look at.
        EXPECT_EQ(grid->GetBatchCount(), 0) << name;
    }
}
