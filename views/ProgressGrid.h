#pragma once
// A one-row grid that shows the play position: the slice being played in
// black with a fading grey trail on both sides, and "position / count" as its
// row label. It ignores the mouse.

#include "MonochromeGrid.h"

#include <vector>

class ProgressGrid : public MonochromeGrid {
public:
    ProgressGrid(wxWindow* parent, wxWindowID id, int cols, int rowHeight, int colWidth);
    ~ProgressGrid() override;

    // -1 shows nothing new; any other position repaints the whole row.
    void showPosition(int pos);
    void reset();
    void buildTrailColours();
    void clearCells();
    void setLabel(int pos);

    const std::vector<wxColour>& getTrailColours() const { return trailColours; }
    int getTrailLength() const { return trailLength; }

private:
    void paintCell(int col, const wxColour& colour);

    void OnCellLeftClick(wxGridEvent& event);
    void OnCellLeftDClick(wxGridEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);
    void OnLabelRightClick(wxGridEvent& event);
    void OnRangeSelect(wxGridRangeSelectEvent& event);

    std::vector<wxColour> trailColours;
    int trailLength = 0;

    wxDECLARE_EVENT_TABLE();
};
