#pragma once
// The map tool bar's commands over plain copies of the two grids: the window
// reads its pattern and effects grids into PatternGrids, runs a command and
// writes back the grids the command reports as changed. While effects are
// linked, rotations and warps move the effect columns with the slices, a
// shuffle draws new effects and clearing the pattern clears the effects too.
//
// The random commands draw from the runtime library's rand() and never seed
// it, so a run seeded by srand repeats.
#include <wx/string.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace PatternCommands {

// One source slice per output position, -1 for a silent position.
using Pattern = std::vector<int>;

// One effects-grid row: its name and its on columns, ascending.
struct EffectRow {
    wxString name;
    std::vector<unsigned> slices;
};
using EffectRows = std::vector<EffectRow>;

// The pattern grid and the effects grid; both have pattern.size() columns.
struct PatternGrids {
    Pattern pattern;
    EffectRows effects;
};

// The grids a command rewrote.
struct GridChange {
    bool pattern = false;
    bool effects = false;
};

Pattern sourceOrder(std::size_t n);
Pattern invertedOrder(std::size_t n);
// 0 .. n-1 shuffled by swapping entry i with entry rand() % (i + 1) for i
// rising from 1: n - 1 draws.
Pattern shuffledOrder(std::size_t n);
// The pattern permuted once by the key; -1 entries move like the others.
// An empty key leaves it as it is.
Pattern warped(const std::string& key, const Pattern& pattern);
// Every column moves one place right (the last becomes the first) or left
// (the first becomes the last).
Pattern rotatedRight(const Pattern& pattern);
Pattern rotatedLeft(const Pattern& pattern);

// Each row's columns permuted by the key as the pattern's are, so every
// effect stays on the slice it was on. Columns at or past cols are dropped.
EffectRows warpedEffects(const std::string& key, const EffectRows& rows, std::size_t cols);
EffectRows rotatedEffectsRight(const EffectRows& rows, std::size_t cols);
EffectRows rotatedEffectsLeft(const EffectRows& rows, std::size_t cols);
// Fresh random effects over the rows' names: every row cleared, the names
// shuffled (names - 1 draws), then every step-th shuffled name gets k random
// columns (cols - 1 draws each), step = 2 * names / cols, k = cols / names,
// k at least 1.
EffectRows randomEffects(const EffectRows& rows, std::size_t cols);
// k distinct random columns of cols, ascending: one flag per column, the
// first k set, shuffled with cols - 1 draws as the effects grid does. False,
// out untouched, when k exceeds cols.
bool pickRandomSlices(std::size_t cols, std::size_t k, std::vector<unsigned>& out);

// The commands of the map tool bar.
GridChange originalOrder(PatternGrids& grids);
GridChange invertOrder(PatternGrids& grids);
GridChange shuffle(PatternGrids& grids, bool linked);
// An empty key changes nothing.
GridChange warp(PatternGrids& grids, const std::string& key, bool linked);
GridChange rotateRight(PatternGrids& grids, bool linked);
GridChange rotateLeft(PatternGrids& grids, bool linked);
GridChange clearPattern(PatternGrids& grids, bool linked);
GridChange clearEffects(PatternGrids& grids);

// Reading and writing the window's grids, written over any grid type with the
// pattern grid's getPattern/setPattern and the effects grid's
// getEffectNames/getEffectSlices/setEffectSlices, so this header needs no widgets.
template <typename MapGrid, typename FxGrid>
PatternGrids readGrids(const MapGrid& mapGrid, const FxGrid& effectsGrid)
{
    PatternGrids grids;
    mapGrid.getPattern(grids.pattern);
    for (const wxString& name : effectsGrid.getEffectNames()) {
        EffectRow row{name, {}};
        effectsGrid.getEffectSlices(name, row.slices);
        grids.effects.push_back(std::move(row));
    }
    return grids;
}

// Writes back only the grids the command changed.
template <typename MapGrid, typename FxGrid>
void writeGrids(const PatternGrids& grids, GridChange change, MapGrid& mapGrid, FxGrid& effectsGrid)
{
    if (change.pattern)
        mapGrid.setPattern(grids.pattern);
    if (change.effects)
        for (const EffectRow& row : grids.effects)
            effectsGrid.setEffectSlices(row.name, row.slices);
}

} // namespace PatternCommands
