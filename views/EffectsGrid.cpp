/*
 * Labels the rows of a cell grid with effect names and converts one effect's row to and from a
 * list of column numbers. The on/off state lives in the base grid's cells, and a row is found by
 * its label text, so changing a label changes what the lookups find. The random pick only fills
 * the caller's list; setEffectSlices has to be called to show it.
 */
#include "EffectsGrid.h"

#include <algorithm>
#include <cstdlib>

EffectsGrid::EffectsGrid(wxWindow* parent, wxWindowID id, const std::vector<wxString>& effectNames,
                         int cols, int rowHeight, int colWidth, bool singleSelection)
    : MonochromeGrid(parent, id, static_cast<int>(effectNames.size()), cols, rowHeight, colWidth,
                     singleSelection),
      effectNames(effectNames)
{
    // Hides the column labels, which the base constructor had given the height of a row.
    SetColLabelSize(0);
    // The toolkit's bold label font would clip the longer names in the 86-pixel labels.
    wxFont labelFont = GetLabelFont();
    labelFont.SetWeight(wxFONTWEIGHT_NORMAL);
    labelFont.SetPointSize(std::min(labelFont.GetPointSize(), 8));
    SetLabelFont(labelFont);
    for (std::size_t r = 0; r < effectNames.size(); ++r)
        SetRowLabelValue(static_cast<int>(r), effectNames[r]);
}

EffectsGrid::~EffectsGrid() = default;

int EffectsGrid::findRow(const wxString& effect) const
{
    for (int r = 0; r < GetNumberRows(); ++r)
        if (GetRowLabelValue(r) == effect)
            return r;
    return -1;
}

std::vector<wxString> EffectsGrid::getEffectNames() const
{
    return effectNames;
}

void EffectsGrid::setEffectSlices(const wxString& effect, const std::vector<unsigned>& slices)
{
    const int row = findRow(effect);
    if (row < 0)
        return;
    wxGridUpdateLocker batch(this);
    clearRow(row);
    const unsigned cols = static_cast<unsigned>(GetNumberCols());
    // The range test runs on the unsigned value, before the cast to int.
    for (unsigned s : slices)
        if (s < cols)
            setCell(true, row, static_cast<int>(s));
}

void EffectsGrid::getEffectSlices(const wxString& effect, std::vector<unsigned>& out) const
{
    const int row = findRow(effect);
    if (row < 0)
        return;
    out.clear();
    for (int c = 0; c < GetNumberCols(); ++c)
        if (isCellOn(row, c))
            out.push_back(static_cast<unsigned>(c));
}

void EffectsGrid::pickRandomSlices(std::vector<unsigned>& out, unsigned n) const
{
    const unsigned cols = static_cast<unsigned>(GetNumberCols());
    if (n > cols)
        return;
    std::vector<bool> picked(cols, false);
    for (unsigned i = 0; i < n; ++i)
        picked[i] = true;
    // Shuffles by swapping each entry with one at or before it. Swaps keep the number of true
    // flags at n, so the columns are distinct without any retry: with cols = 4 and n = 2, the
    // flags start as 1100 and may end as 0101, giving 1 and 3.
    for (unsigned i = 1; i < cols; ++i) {
        const unsigned j = static_cast<unsigned>(std::rand()) % (i + 1);
        const bool tmp = picked[i];
        picked[i] = picked[j];
        picked[j] = tmp;
    }
    out.clear();
    for (unsigned c = 0; c < cols; ++c)
        if (picked[c])
            out.push_back(c);
}
