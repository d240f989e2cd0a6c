/*
 * Offers the fixed operations on an on/off grid and reads the grid back as key text. The
 * constructor copies the table's entries once, applyOperation paints one of them as a pattern, and
 * getWarpKey encodes whatever is painted at that moment.
 */
#include "WarpGrid.h"

#include "GridText.h"
#include "WarpOperations.h"

#include <wx/intl.h>

#include <algorithm>

WarpGrid::WarpGrid(wxWindow* parent, wxWindowID id, int rows, int cols, int rowHeight, int colWidth,
                   bool singleSelection)
    : MonochromeGrid(parent, id, rows, cols, rowHeight, colWidth, singleSelection)
{
    SetRowLabelSize(0);
    SetColLabelSize(0);
    // The minimum sizes are 0 by now, so these small cells are kept as asked.
    SetDefaultRowSize(std::max(rowHeight, 0), true);
    SetDefaultColSize(std::max(colWidth, 0), true);

    const WarpTableEntry* table = warpTable();
    // Only the pattern pointers are copied; the names are translated here, so a later language
    // change does not reach them.
    for (std::size_t i = 0; i < warpTableSize(); ++i)
        operations.push_back({table[i].pattern, table[i].length,
                              wxGetTranslation(wxString::FromUTF8(table[i].name))});
    operationCount = static_cast<int>(operations.size());
}

WarpGrid::~WarpGrid() = default;

wxString WarpGrid::getOperationName(unsigned index) const
{
    return operations[index % static_cast<unsigned>(operationCount)].name;
}

void WarpGrid::applyOperation(unsigned index)
{
    wxGridUpdateLocker batch(this);
    clearAll();
    // With 25 operations, index 27 picks entry 2. A pattern of length 4 on 8 columns leaves
    // columns 4 to 7 empty.
    const WarpOperation& op = operations[index % static_cast<unsigned>(operationCount)];
    setPattern(std::vector<int>(op.pattern, op.pattern + op.length));
}

void WarpGrid::getWarpKey(std::string& key) const
{
    // Starts empty because getPattern appends.
    std::vector<int> pattern;
    getPattern(pattern);
    appendWarpKey(pattern, key);
}
