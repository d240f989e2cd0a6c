/*
 * Reorders the slice pattern and the effect columns by shuffling, rotating or permuting them with
 * a key. The functions on patterns and effect rows return new values and leave their input alone;
 * the grid commands below them store those values in a PatternGrids and report which grids to
 * write back. Effect rows are turned into one flag per column, so that the operations used on the
 * pattern can run on them too. Linked commands handle the pattern first and pass its size as the
 * number of effect columns.
 */
#include "PatternCommands.h"

#include "KeyPermutation.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace PatternCommands {

namespace {

// The shuffle every random command uses: for i rising from 1, swap entry i
// with entry rand() % (i + 1).
template <typename Sequence>
void shuffleInPlace(Sequence& items)
{
    // Four items take three draws, with j in 0..1, 0..2 and 0..3; j may equal i, which leaves the
    // entry in place. Starting at 1 means that empty and single-item sequences draw nothing.
    for (std::size_t i = 1; i < items.size(); ++i) {
        const std::size_t j = static_cast<std::size_t>(std::rand()) % (i + 1);
        // value_type, not auto: a std::vector<bool> element is a proxy.
        const typename Sequence::value_type tmp = items[i];
        items[i] = items[j];
        items[j] = tmp;
    }
}

std::vector<bool> toFlags(const std::vector<unsigned>& slices, std::size_t cols)
{
    // Slices {1, 3} with 4 columns become 0 1 0 1. Duplicates merge into one flag.
    std::vector<bool> flags(cols, false);
    for (unsigned s : slices)
        if (s < cols)
            flags[s] = true;
    return flags;
}

std::vector<unsigned> toSlices(const std::vector<bool>& flags)
{
    // Collecting by rising column keeps EffectRow's ascending order, whatever the operation did to
    // the flags.
    std::vector<unsigned> slices;
    for (std::size_t c = 0; c < flags.size(); ++c)
        if (flags[c])
            slices.push_back(static_cast<unsigned>(c));
    return slices;
}

template <typename T>
std::vector<T> rotated(std::vector<T> items, bool right)
{
    // With no items, begin() + 1 would step past the end.
    if (items.empty())
        return items;
    // Reverse iterators turn the same left rotation into a right one: 0 1 2 3 becomes 3 0 1 2,
    // while the left branch gives 1 2 3 0.
    if (right)
        std::rotate(items.rbegin(), items.rbegin() + 1, items.rend());
    else
        std::rotate(items.begin(), items.begin() + 1, items.end());
    return items;
}

// Every row's flags run through one column operation.
template <typename Operation>
EffectRows eachRow(const EffectRows& rows, std::size_t cols, Operation op)
{
    // The copy carries over names and row order, so only the slices are replaced.
    EffectRows out = rows;
    for (EffectRow& row : out)
        row.slices = toSlices(op(toFlags(row.slices, cols)));
    return out;
}

} // namespace

Pattern sourceOrder(std::size_t n)
{
    Pattern order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<int>(i);
    return order;
}

Pattern invertedOrder(std::size_t n)
{
    Pattern order = sourceOrder(n);
    std::reverse(order.begin(), order.end());
    return order;
}

Pattern shuffledOrder(std::size_t n)
{
    Pattern order = sourceOrder(n);
    shuffleInPlace(order);
    return order;
}

Pattern warped(const std::string& key, const Pattern& pattern)
{
    if (key.empty())
        return pattern;
    Pattern out;
    KeyPermutation<int>(key, pattern).apply(out);
    return out;
}

Pattern rotatedRight(const Pattern& pattern)
{
    return rotated(pattern, true);
}

Pattern rotatedLeft(const Pattern& pattern)
{
    return rotated(pattern, false);
}

EffectRows warpedEffects(const std::string& key, const EffectRows& rows, std::size_t cols)
{
    if (key.empty())
        return rows;
    // The permutation runs over cols flags, as many as the pattern has entries when warp() calls
    // this, so columns and slices move alike.
    return eachRow(rows, cols, [&key](const std::vector<bool>& flags) {
        std::vector<bool> out;
        KeyPermutation<bool>(key, flags).apply(out);
        return out;
    });
}

EffectRows rotatedEffectsRight(const EffectRows& rows, std::size_t cols)
{
    return eachRow(rows, cols, [](const std::vector<bool>& flags) { return rotated(flags, true); });
}

EffectRows rotatedEffectsLeft(const EffectRows& rows, std::size_t cols)
{
    return eachRow(rows, cols, [](const std::vector<bool>& flags) { return rotated(flags, false); });
}

bool pickRandomSlices(std::size_t cols, std::size_t k, std::vector<unsigned>& out)
{
    // Checked before any draw, so a refused call does not shift the random sequence.
    if (k > cols)
        return false;
    std::vector<bool> picked(cols, false);
    std::fill(picked.begin(), picked.begin() + static_cast<std::ptrdiff_t>(k), true);
    shuffleInPlace(picked);
    out = toSlices(picked);
    return true;
}

EffectRows randomEffects(const EffectRows& rows, std::size_t cols)
{
    EffectRows out = rows;
    for (EffectRow& row : out)
        row.slices.clear();
    const std::size_t n = rows.size();
    // Both counts are divisors below. This return also draws nothing.
    if (n == 0 || cols == 0)
        return out;

    std::vector<wxString> names;
    for (const EffectRow& row : rows)
        names.push_back(row.name);
    // Past 38 columns the step would be 0 and the walk would never end.
    const std::size_t step = std::max<std::size_t>(1, (2 * n) / cols);
    // With 12 rows and 8 columns, step is 24 / 8 = 3 and k is raised from 0 to 1, so shuffled
    // names 0, 3, 6 and 9 get one column each. With 6 rows and 16 columns, step is raised from 0
    // to 1 and k is 2, so each name gets two.
    const std::size_t k = std::max<std::size_t>(1, cols / n);
    shuffleInPlace(names);

    // Names that the steps pass over keep the empty slices set above.
    for (std::size_t index = 0; index < n; index += step) {
        std::vector<unsigned> picked;
        if (!pickRandomSlices(cols, k, picked))
            continue;
        // The first row of that name, as the effects grid finds it.
        for (EffectRow& row : out)
            if (row.name == names[index]) {
                row.slices = picked;
                break;
            }
    }
    return out;
}

GridChange originalOrder(PatternGrids& grids)
{
    // Only the old pattern's length counts here; repeated and silent positions are lost.
    grids.pattern = sourceOrder(grids.pattern.size());
    return {true, false};
}

GridChange invertOrder(PatternGrids& grids)
{
    // Counts down from the last slice instead of reversing what is there: {2, -1, 0} becomes {2,
    // 1, 0}.
    grids.pattern = invertedOrder(grids.pattern.size());
    return {true, false};
}

GridChange shuffle(PatternGrids& grids, bool linked)
{
    // The pattern takes its draws before the effects do; swapping the two would change what a
    // seeded run produces.
    grids.pattern = shuffledOrder(grids.pattern.size());
    if (linked)
        grids.effects = randomEffects(grids.effects, grids.pattern.size());
    return {true, linked};
}

GridChange warp(PatternGrids& grids, const std::string& key, bool linked)
{
    // Both flags stay false, so writeGrids() touches neither grid.
    if (key.empty())
        return {};
    grids.pattern = warped(key, grids.pattern);
    if (linked)
        grids.effects = warpedEffects(key, grids.effects, grids.pattern.size());
    return {true, linked};
}

GridChange rotateRight(PatternGrids& grids, bool linked)
{
    grids.pattern = rotatedRight(grids.pattern);
    if (linked)
        grids.effects = rotatedEffectsRight(grids.effects, grids.pattern.size());
    return {true, linked};
}

GridChange rotateLeft(PatternGrids& grids, bool linked)
{
    grids.pattern = rotatedLeft(grids.pattern);
    if (linked)
        grids.effects = rotatedEffectsLeft(grids.effects, grids.pattern.size());
    return {true, linked};
}

GridChange clearPattern(PatternGrids& grids, bool linked)
{
    // The length must survive clearing, because it is the column count for the effects too.
    grids.pattern.assign(grids.pattern.size(), -1);
    if (linked)
        for (EffectRow& row : grids.effects)
            row.slices.clear();
    return {true, linked};
}

GridChange clearEffects(PatternGrids& grids)
{
    for (EffectRow& row : grids.effects)
        row.slices.clear();
    // The map grid is not reported, so its pattern is not written back.
    return {false, true};
}

} // namespace PatternCommands
