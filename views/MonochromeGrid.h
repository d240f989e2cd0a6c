#pragma once
// A grid used as a matrix of on/off cells: a cell is on when it is painted
// anything but white. Clicks toggle cells, drags fill blocks, row-label clicks
// fill or clear rows; the matrix is read and written as a pattern (one row per
// column) and as grid text.

#include <wx/grid.h>

#include <vector>

class MonochromeGrid : public wxGrid {
public:
    // colWidth -1 means rowHeight x 16/9, truncated.
    MonochromeGrid(wxWindow* parent, wxWindowID id, int rows, int cols, int rowHeight, int colWidth,
                   bool singleSelection);
    ~MonochromeGrid() override;

    void setCell(bool on, int row, int col);
    bool isCellOn(int row, int col) const;
    void toggleCell(int row, int col);
    void clearRow(int row);
    void clearColumn(int col);
    void clearAll();

    // Clears the grid, then turns on (rowPerColumn[c], c) for every entry that
    // names a cell of the grid.
    void setPattern(const std::vector<int>& rowPerColumn);
    // Appends, per column from the left, the row of its topmost on cell or -1.
    void getPattern(std::vector<int>& out) const;

    void setRowCount(int n);
    void setColCount(int n);
    void numberLabels();
    // Shows (default row height) or hides (height 0) the first row so labelled.
    void showRow(const wxString& rowLabel, bool show);

    wxString toText() const;
    // Reads grid text over the current cells; cells it does not reach keep their state.
    void fromText(const wxString& text);
    void rotateRight();
    void rotateLeft();

    bool isSingleSelection() const { return singleSelection; }

protected:
    // Paints the given cells white; cells only count as off once painted, as the
    // theme's default colour need not be white.
    void paintWhite(int fromRow, int toRow, int fromCol, int toCol);

    void OnCellLeftClick(wxGridEvent& event);
    void OnCellLeftDClick(wxGridEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);
    void OnLabelRightClick(wxGridEvent& event);
    void OnRangeSelect(wxGridRangeSelectEvent& event);

    bool singleSelection;

private:
    void rotateTo(const std::string& text);

    wxDECLARE_EVENT_TABLE();
};
