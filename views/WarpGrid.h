#pragma once
// The on/off grid that draws a reordering of up to 16 positions: column c is an
// output position, the row of its on cell the source position sent there. It
// offers the fixed warp operations and reads itself as a warp key.

#include "MonochromeGrid.h"

#include <cstdint>
#include <string>
#include <vector>

struct WarpOperation {
    const std::int32_t* pattern; // static table, not owned
    std::uint32_t length;
    wxString name;
};

class WarpGrid : public MonochromeGrid {
public:
    WarpGrid(wxWindow* parent, wxWindowID id, int rows, int cols, int rowHeight, int colWidth,
             bool singleSelection);
    ~WarpGrid() override;

    // Both take the index modulo operationCount, so every index is valid.
    wxString getOperationName(unsigned index) const;
    void applyOperation(unsigned index);
    // Appends one letter 'a'..'p' per non-empty column; key is not cleared.
    void getWarpKey(std::string& key) const;

    int operationCount = 0;

private:
    std::vector<WarpOperation> operations;
};
