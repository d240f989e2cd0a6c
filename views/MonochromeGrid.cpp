/*
 * Uses a wxGrid as a board of on/off cells whose state is nothing but their background colour:
 * white is off, other colours are on. Edits go through setCell, which ignores positions outside
 * the grid, and isCellOn reads the colour back, so the pattern, text and rotation methods need no
 * separate model. Mouse clicks, row labels and drag selections feed the same methods. With
 * singleSelection set, the mouse handlers aim at one on cell per column, but setCell and fromText
 * do not enforce that. Nested wxGridUpdateLocker objects merge the repaints of one edit into one.
 */
#include "MonochromeGrid.h"

#include "GridText.h"

#include <wx/colour.h>
#include <wx/intl.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(MonochromeGrid, wxGrid)
    EVT_GRID_CELL_LEFT_CLICK(MonochromeGrid::OnCellLeftClick)
    EVT_GRID_CELL_LEFT_DCLICK(MonochromeGrid::OnCellLeftDClick)
    EVT_GRID_LABEL_LEFT_CLICK(MonochromeGrid::OnLabelLeftClick)
    EVT_GRID_LABEL_RIGHT_CLICK(MonochromeGrid::OnLabelRightClick)
    EVT_GRID_RANGE_SELECTED(MonochromeGrid::OnRangeSelect)
wxEND_EVENT_TABLE()

namespace {
constexpr int MIN_CELL_SIZE = 15;
constexpr int ROW_LABEL_WIDTH = 86;
} // namespace

MonochromeGrid::MonochromeGrid(wxWindow* parent, wxWindowID id, int rows, int cols, int rowHeight,
                               int colWidth, bool singleSelection)
    : wxGrid(parent, id, wxDefaultPosition, wxDefaultSize, 0, "grid"), singleSelection(singleSelection)
{
    EnableEditing(false);
    EnableDragCell(false);
    EnableDragColMove(false);
    EnableDragColSize(false);
    EnableDragGridSize(false);
    EnableDragRowSize(false);

    SetSelectionForeground(*wxLIGHT_GREY);
    SetSelectionBackground(*wxLIGHT_GREY);
    SetColLabelTextOrientation(wxHORIZONTAL);
    SetLabelTextColour(wxTheColourDatabase->Find("GREY"));
    SetGridLineColour(*wxLIGHT_GREY);
    SetDefaultCellBackgroundColour(*wxWHITE);

    // The table must exist before the sizes and colours below can reach its cells; negative counts
    // become an empty grid.
    CreateGrid(std::max(rows, 0), std::max(cols, 0), wxGridSelectCells);

    // A width of -1 derives the column width from the row height as passed, before the minimum is
    // applied: a height of 20 gives 35.
    if (colWidth == -1)
        colWidth = static_cast<int>(rowHeight * 1.7777777777777777);
    SetDefaultRowSize(std::max(rowHeight, MIN_CELL_SIZE), true);
    SetDefaultColSize(std::max(colWidth, MIN_CELL_SIZE), true);
    SetRowLabelSize(ROW_LABEL_WIDTH);
    SetColLabelSize(GetDefaultRowSize());

    for (int c = 0; c < GetNumberCols(); ++c)
        SetColSize(c, GetDefaultColSize());
    for (int r = 0; r < GetNumberRows(); ++r)
        SetRowSize(r, GetDefaultRowSize());

    // With the accepted minimum at zero, a row or column is not refused for being too small;
    // showRow hides rows with size 0.
    SetRowMinimalAcceptableHeight(0);
    SetColMinimalAcceptableWidth(0);

    paintWhite(0, GetNumberRows(), 0, GetNumberCols());
}

MonochromeGrid::~MonochromeGrid() = default;

void MonochromeGrid::paintWhite(int fromRow, int toRow, int fromCol, int toCol)
{
    wxGridUpdateLocker batch(this);
    for (int c = fromCol; c < toCol; ++c)
        for (int r = fromRow; r < toRow; ++r)
            SetCellBackgroundColour(r, c, *wxWHITE);
}

void MonochromeGrid::setCell(bool on, int row, int col)
{
    // Other methods rely on this check: a pattern entry of -1 simply leaves its column off.
    if (row < 0 || row >= GetNumberRows() || col < 0 || col >= GetNumberCols())
        return;
    wxGridUpdateLocker batch(this);
    SetCellBackgroundColour(row, col, on ? *wxBLACK : *wxWHITE);
}

bool MonochromeGrid::isCellOn(int row, int col) const
{
    if (row < 0 || row >= GetNumberRows() || col < 0 || col >= GetNumberCols())
        return false;
    const wxColour colour = GetCellBackgroundColour(row, col);
    // Compares the colour channels with pure white, so a cell painted in some other colour also
    // counts as on.
    return !(colour.Red() == 255 && colour.Green() == 255 && colour.Blue() == 255);
}

void MonochromeGrid::toggleCell(int row, int col)
{
    wxGridUpdateLocker batch(this);
    // Outside the grid isCellOn returns false and setCell then does nothing, so no check is needed
    // here.
    setCell(!isCellOn(row, col), row, col);
}

void MonochromeGrid::clearRow(int row)
{
    if (row < 0 || row >= GetNumberRows())
        return;
    wxGridUpdateLocker batch(this);
    for (int c = 0; c < GetNumberCols(); ++c)
        setCell(false, row, c);
}

void MonochromeGrid::clearColumn(int col)
{
    if (col < 0 || col >= GetNumberCols())
        return;
    wxGridUpdateLocker batch(this);
    for (int r = 0; r < GetNumberRows(); ++r)
        setCell(false, r, col);
}

void MonochromeGrid::clearAll()
{
    wxGridUpdateLocker batch(this);
    for (int c = 0; c < GetNumberCols(); ++c)
        clearColumn(c);
}

void MonochromeGrid::setPattern(const std::vector<int>& rowPerColumn)
{
    wxGridUpdateLocker batch(this);
    clearAll();
    const int cols = GetNumberCols();
    // In single-selection mode a pattern longer than the grid is rejected whole, and the grid
    // stays cleared. Otherwise the loop below just drops the surplus entries.
    if (singleSelection && rowPerColumn.size() > static_cast<std::size_t>(cols))
        return;
    for (std::size_t c = 0; c < rowPerColumn.size() && c < static_cast<std::size_t>(cols); ++c)
        setCell(true, rowPerColumn[c], static_cast<int>(c));
}

void MonochromeGrid::getPattern(std::vector<int>& out) const
{
    const int rows = GetNumberRows();
    for (int c = 0; c < GetNumberCols(); ++c) {
        int found = -1;
        // Stops at the topmost on cell, so lower on cells in the same column are not reported; a
        // column with none gives -1.
        for (int r = 0; r < rows && found < 0; ++r)
            if (isCellOn(r, c))
                found = r;
        // Entries are added behind whatever out already holds, so a caller that wants only this
        // pattern passes an empty vector.
        out.push_back(found);
    }
}

void MonochromeGrid::setRowCount(int n)
{
    n = std::max(n, 0);
    const int rows = GetNumberRows();
    if (n == rows)
        return;
    wxGridUpdateLocker batch(this);
    if (n > rows) {
        AppendRows(n - rows);
        // Only the added rows are painted, from the old count up to n; existing cells keep their
        // state.
        paintWhite(rows, n, 0, GetNumberCols());
    } else {
        // Rows go from the bottom: shrinking from 8 to 5 deletes three rows starting at index 5,
        // and their cell states are lost.
        DeleteRows(n, rows - n);
    }
}

void MonochromeGrid::setColCount(int n)
{
    n = std::max(n, 0);
    const int cols = GetNumberCols();
    if (n == cols)
        return;
    wxGridUpdateLocker batch(this);
    if (n > cols) {
        AppendCols(n - cols);
        paintWhite(0, GetNumberRows(), cols, n);
    } else {
        // As with rows, the columns at the far end go and the remaining ones keep their index.
        DeleteCols(n, cols - n);
    }
}

void MonochromeGrid::numberLabels()
{
    wxGridUpdateLocker batch(this);
    for (int r = 0; r < GetNumberRows(); ++r)
        SetRowLabelValue(r, wxString::Format(_("%i"), r + 1));
    for (int c = 0; c < GetNumberCols(); ++c)
        SetColLabelValue(c, wxString::Format(_("%i"), c + 1));
}

void MonochromeGrid::showRow(const wxString& rowLabel, bool show)
{
    wxGridUpdateLocker batch(this);
    for (int r = 0; r < GetNumberRows(); ++r) {
        // Only the first row with this label is resized. Its cells are untouched, so a hidden row
        // still counts in patterns and texts.
        if (GetRowLabelValue(r) == rowLabel) {
            SetRowSize(r, show ? GetDefaultRowSize() : 0);
            return;
        }
    }
}

wxString MonochromeGrid::toText() const
{
    // Filled by column first, the order writeGridText expects, though cells are addressed row
    // first.
    std::vector<std::vector<bool>> columns(GetNumberCols(), std::vector<bool>(GetNumberRows()));
    for (int c = 0; c < GetNumberCols(); ++c)
        for (int r = 0; r < GetNumberRows(); ++r)
            columns[c][r] = isCellOn(r, c);
    return wxString::FromAscii(writeGridText(columns).c_str());
}

void MonochromeGrid::fromText(const wxString& text)
{
    wxGridUpdateLocker batch(this);
    const std::wstring wide = text.ToStdWstring();
    // Only cells the text names are set; cells beyond a short text keep their state, so callers
    // wanting a clean load clear the grid first.
    for (const auto& cell : readGridText(wide, GetNumberRows(), GetNumberCols()))
        setCell(cell.on, cell.row, cell.col);
}

void MonochromeGrid::rotateTo(const std::string& text)
{
    // Clearing first makes the result depend on the text alone.
    clearAll();
    fromText(wxString::FromAscii(text.c_str()));
}

void MonochromeGrid::rotateRight()
{
    if (GetNumberCols() == 0)
        return;
    wxGridUpdateLocker batch(this);
    // The cells are read into text before rotateTo clears them. The last column wraps round to
    // become the first.
    rotateTo(rotateGridTextRight(toText().ToStdString()));
}

void MonochromeGrid::rotateLeft()
{
    if (GetNumberCols() == 0)
        return;
    wxGridUpdateLocker batch(this);
    // The first column wraps round to become the last.
    rotateTo(rotateGridTextLeft(toText().ToStdString()));
}

void MonochromeGrid::OnCellLeftClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    const int col = event.GetCol();
    {
        wxGridUpdateLocker batch(this);
        if (singleSelection) {
            for (int r = 0; r < GetNumberRows(); ++r) {
                // The clicked cell is left out, so toggling still sees its old state: clicking an
                // on cell turns it off and leaves the column empty, while clicking an off cell
                // moves the mark there. The search ends at the first other on cell.
                if (r != row && isCellOn(r, col)) {
                    setCell(false, r, col);
                    break;
                }
            }
        }
        toggleCell(row, col);
    }
    // The grid then moves its cursor and may start a drag selection.
    event.Skip();
}

void MonochromeGrid::OnCellLeftDClick(wxGridEvent&)
{
    // Consumed: a double click must not open an editor or toggle again.
}

void MonochromeGrid::OnLabelLeftClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    if (row < 0) {
        // Column label or corner: left to the parent (the main window previews that slice).
        event.Skip();
        return;
    }
    wxGridUpdateLocker batch(this);
    // Filling the row would otherwise leave a second on cell in columns that already had one. The
    // event is not skipped here, so the grid does not go on to select the row.
    if (singleSelection)
        clearAll();
    for (int c = 0; c < GetNumberCols(); ++c)
        setCell(true, row, c);
}

void MonochromeGrid::OnLabelRightClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    // Column labels and the corner report a negative row, and a right click there changes no cell.
    if (row >= 0)
        clearRow(row);
}

void MonochromeGrid::OnRangeSelect(wxGridRangeSelectEvent& event)
{
    // The grid reports every selection it clears as a deselect of the whole
    // grid, also from the ClearSelection below: such events change nothing.
    if (!event.Selecting()) {
        event.Skip();
        return;
    }
    const int top = event.GetTopRow();
    const int left = event.GetLeftCol();
    const int bottom = event.GetBottomRow();
    const int right = event.GetRightCol();
    wxGridUpdateLocker batch(this);
    // A selection of the entire grid is passed on without switching any cell on.
    if (top == 0 && left == 0 && bottom == GetNumberRows() - 1 && right == GetNumberCols() - 1) {
        event.Skip();
        return;
    }
    if (!singleSelection) {
        for (int c = left; c <= right; ++c)
            for (int r = top; r <= bottom; ++r)
                setCell(true, r, c);
    } else {
        // The touched columns are emptied over their full height, not just inside the selection,
        // so each ends with one on cell.
        for (int c = left; c <= right; ++c)
            clearColumn(c);
        // A square selection draws a diagonal from its top left corner: rows 2 to 4 by columns 5
        // to 7 switch on (2,5), (3,6) and (4,7). Any other shape fills its top row, so a drag down
        // one column marks only the topmost cell.
        if (right - left == bottom - top) {
            for (int k = 0; k <= right - left; ++k)
                setCell(true, top + k, left + k);
        } else {
            for (int c = left; c <= right; ++c)
                setCell(true, top, c);
        }
    }
    // Removes the selection highlight so the new cell colours show; the deselect event this raises
    // returns at the top of this handler.
    ClearSelection();
    event.Skip();
}
