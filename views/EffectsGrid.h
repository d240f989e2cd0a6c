#pragma once
// The on/off grid of per-slice effects: row r is a named effect, column c an
// output slice; an on cell applies that effect to that slice.

#include "MonochromeGrid.h"

#include <vector>

class EffectsGrid : public MonochromeGrid {
public:
    EffectsGrid(wxWindow* parent, wxWindowID id, const std::vector<wxString>& effectNames, int cols,
                int rowHeight, int colWidth, bool singleSelection);
    ~EffectsGrid() override;

    // The first row labelled effect, or -1.
    int findRow(const wxString& effect) const;
    std::vector<wxString> getEffectNames() const;
    // Turns the effect's row off, then on at every listed column inside the grid.
    void setEffectSlices(const wxString& effect, const std::vector<unsigned>& slices);
    // Replaces out by the effect's on columns, ascending; an unknown effect leaves out alone.
    void getEffectSlices(const wxString& effect, std::vector<unsigned>& out) const;
    // Replaces out by n distinct random columns, ascending, drawn from rand();
    // n above the column count leaves out alone. The cells do not change.
    void pickRandomSlices(std::vector<unsigned>& out, unsigned n) const;

private:
    std::vector<wxString> effectNames;
};
