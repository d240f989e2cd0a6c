#pragma once
// Shared helpers for the grid tests: a shown frame to host a grid, cell
// listings, and synthesised grid events sent the way the grid sends them.

#include "MonochromeGrid.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <set>
#include <utility>

using CellSet = std::set<std::pair<int, int>>; // (row, col)

inline CellSet onCells(const MonochromeGrid& grid)
{
    CellSet cells;
    for (int r = 0; r < grid.GetNumberRows(); ++r)
        for (int c = 0; c < grid.GetNumberCols(); ++c)
            if (grid.isCellOn(r, c))
                cells.insert({r, c});
    return cells;
}

inline void setCells(MonochromeGrid& grid, const CellSet& cells)
{
    for (const auto& [r, c] : cells)
        grid.setCell(true, r, c);
}

// Sends a grid event through the grid's own handlers; returns whether a
// handler consumed it (true) or passed it on (false).
inline bool sendGridEvent(wxGrid& grid, wxEventType type, int row, int col)
{
    wxGridEvent event(grid.GetId(), type, &grid, row, col);
    return grid.ProcessWindowEvent(event);
}

inline bool sendRangeSelect(wxGrid& grid, int top, int left, int bottom, int right, bool selecting = true)
{
    wxGridRangeSelectEvent event(grid.GetId(), wxEVT_GRID_RANGE_SELECTED, &grid, wxGridCellCoords(top, left),
                                 wxGridCellCoords(bottom, right), selecting);
    return grid.ProcessWindowEvent(event);
}

// A shown top-level frame for grids that need real mouse input or painting.
class TestFrame {
public:
    TestFrame() : frame(new wxFrame(nullptr, wxID_ANY, "grids", wxPoint(0, 0), wxSize(900, 700)))
    {
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    ~TestFrame()
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    wxFrame* get() const { return frame; }
    void add(wxWindow* child, int proportion = 0)
    {
        frame->GetSizer()->Add(child, proportion, wxEXPAND | wxALL, 2);
    }
    void showAndSettle()
    {
        frame->Layout();
        frame->Show();
        frame->Raise();
        settle();
    }
    static void settle(int ms = 150)
    {
        for (int i = 0; i < ms / 10; ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        wxYield();
    }

private:
    wxFrame* frame;
};
