/*
 * Paints the play position into row 0 of a grid that keeps the on/off grid's painting but replaces
 * its mouse handling. The shades come from the column count, and showPosition clears the row,
 * paints the position with its trail and then writes the label. The shades must exist before the
 * first showPosition; after a change of the column count, reset rebuilds them and goes back to the
 * first column.
 */
#include "ProgressGrid.h"

#include <algorithm>

// Based on wxGrid, not MonochromeGrid: the on/off handlers must never run here.
wxBEGIN_EVENT_TABLE(ProgressGrid, wxGrid)
    EVT_GRID_CELL_LEFT_CLICK(ProgressGrid::OnCellLeftClick)
    EVT_GRID_CELL_LEFT_DCLICK(ProgressGrid::OnCellLeftDClick)
    EVT_GRID_LABEL_LEFT_CLICK(ProgressGrid::OnLabelLeftClick)
    EVT_GRID_LABEL_RIGHT_CLICK(ProgressGrid::OnLabelRightClick)
    EVT_GRID_RANGE_SELECTED(ProgressGrid::OnRangeSelect)
wxEND_EVENT_TABLE()

ProgressGrid::ProgressGrid(wxWindow* parent, wxWindowID id, int cols, int rowHeight, int colWidth)
    : MonochromeGrid(parent, id, 1, cols, rowHeight, colWidth, true)
{
    SetColLabelSize(0);
    SetRowLabelValue(0, wxEmptyString);
    SetRowMinimalHeight(0, 4);
    EnableGridLines(false);
    buildTrailColours();
    clearCells();
    showPosition(0);
    reset();
}

ProgressGrid::~ProgressGrid() = default;

// Wider rows get a longer trail: 16 columns give black, 240 and 248, so two cells are shaded on
// each side, while 4 columns or fewer give black alone. Index 0 is the position itself, index d
// the shade d cells away.
void ProgressGrid::buildTrailColours()
{
    const int cols = GetNumberCols();
    std::vector<unsigned char> greys;
    if (cols > 32)
        greys = {192, 224, 240, 248};
    else if (cols > 16)
        greys = {224, 240, 248};
    else if (cols > 8)
        greys = {240, 248};
    else if (cols > 4)
        greys = {248};
    trailColours.assign(1, *wxBLACK);
    for (unsigned char g : greys)
        trailColours.emplace_back(g, g, g);
    trailLength = static_cast<int>(trailColours.size());
}

// Columns outside the grid are dropped, so showPosition may pass a position or trail cell beyond
// either end.
void ProgressGrid::paintCell(int col, const wxColour& colour)
{
    if (col >= 0 && col < GetNumberCols() && GetNumberRows() > 0)
        SetCellBackgroundColour(0, col, colour);
}

void ProgressGrid::clearCells()
{
    wxGridUpdateLocker batch(this);
    for (int c = 0; c < GetNumberCols(); ++c)
        paintCell(c, *wxWHITE);
}

void ProgressGrid::setLabel(int pos)
{
    if (GetNumberRows() < 1)
        return;
    wxGridUpdateLocker batch(this);
    // Widened before adding 1, as the largest int would overflow; position 0 of 16 columns reads
    // "1 / 16".
    SetRowLabelValue(0, wxString::Format("%lld / %i", static_cast<long long>(pos) + 1, GetNumberCols()));
}

void ProgressGrid::showPosition(int pos)
{
    if (pos == -1)
        return;
    const int cols = GetNumberCols();
    // The lockers in clearCells and setLabel nest inside this one, so the row is redrawn once at
    // the end, not blank in between.
    wxGridUpdateLocker batch(this);
    clearCells();
    paintCell(pos, trailColours[0]);
    // Shades left from a wider grid are cut to the present width: five shades on 4 columns reach
    // only d = 1.
    const int reach = std::min(trailLength, cols / 2);
    for (int d = 1; d < reach; ++d) {
        // Guard the sums: a far-off position must not overflow.
        if (pos < cols - d)
            paintCell(pos + d, trailColours[d]);
        if (pos >= d)
            paintCell(pos - d, trailColours[d]);
    }
    setLabel(pos);
}

void ProgressGrid::reset()
{
    buildTrailColours();
    showPosition(0);
}

// Skip lets wxGrid go on with the click; no cell is repainted here.
void ProgressGrid::OnCellLeftClick(wxGridEvent& event)
{
    event.Skip();
}

void ProgressGrid::OnCellLeftDClick(wxGridEvent& event)
{
    event.Skip();
}

void ProgressGrid::OnLabelLeftClick(wxGridEvent& event)
{
    event.Skip();
}

void ProgressGrid::OnLabelRightClick(wxGridEvent& event)
{
    event.Skip();
}

void ProgressGrid::OnRangeSelect(wxGridRangeSelectEvent& event)
{
    event.Skip();
}
