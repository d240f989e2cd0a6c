/*
 * Checks the commands that reorder the slice pattern and, when linked, the effect rows with it.
 * The plain functions return a new order, while the grid commands change a PatternGrids in place
 * and report which halves changed. The shuffles take their numbers from the global rand(), so
 * tests that check random results or draw counts seed it first, and a helper confirms how many
 * numbers were used. An extra draw anywhere in a command therefore fails a test even if the
 * resulting grid looks right. In a pattern, -1 marks an empty column.
 */
#include "EffectChainBuilder.h"
#include "PatternCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace PatternCommands;

namespace {

// The literal row numbers in the tests, such as 7 for reverse, are indexes into this list, so a
// new or moved row shifts them.
const std::vector<wxString>& rowNames = EffectChainBuilder::effectRowNames();

// Makes one row per effect name, in the order of the names, with no slices set.
EffectRows emptyRows()
{
    EffectRows rows;
    for (const wxString& name : rowNames)
        rows.push_back({name, {}});
    return rows;
}

// The grids of n slices in source order with a few effects set.
PatternGrids gridsWithEffects(std::size_t n)
{
    PatternGrids grids{sourceOrder(n), emptyRows()};
    grids.effects[6].slices = {0, 3};     // retrigger
    grids.effects[8].slices = {1};        // tremolo
    // Marks the first and last column. With one slice both are 0, so the row holds 0 twice.
    grids.effects[18].slices = {0, n - 1 > 0 ? static_cast<unsigned>(n - 1) : 0u};
    return grids;
}

// Counts the rows holding at least one slice, not the slices themselves.
std::size_t rowsWithSlices(const EffectRows& rows)
{
    std::size_t count = 0;
    for (const EffectRow& row : rows)
        count += row.slices.empty() ? 0 : 1;
    return count;
}

// Whether the next rand() is the one that follows `draws` draws after srand(seed).
bool drewExactly(unsigned seed, std::size_t draws)
{
    // The value has to be taken before srand() below resets the generator. The call itself uses up
    // a draw, so a test that needs a known sequence afterwards has to seed again.
    const int next = std::rand();
    std::srand(seed);
    for (std::size_t i = 0; i < draws; ++i)
        std::rand();
    return std::rand() == next;
}

} // namespace

TEST(PatternCommandsTest, OrdersAndRotationsOfEightSlices)
{
    const Pattern source = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(sourceOrder(8), source);
    EXPECT_EQ(invertedOrder(8), (Pattern{7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(rotatedRight(source), (Pattern{7, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rotatedLeft(source), (Pattern{1, 2, 3, 4, 5, 6, 7, 0}));
    // A right turn followed by a left turn has to cancel out.
    EXPECT_EQ(rotatedLeft(rotatedRight(source)), source);
    EXPECT_TRUE(sourceOrder(0).empty());
    EXPECT_TRUE(rotatedRight({}).empty());
}

TEST(PatternCommandsTest, WarpPermutesBlockByBlock)
{
    const Pattern source = sourceOrder(8);
    // The letters rank c = 2, a = 0, b = 1, and each column takes the block entry with its rank.
    // So 0 1 2 becomes 2 0 1, and the short last block uses only "ca", turning 6 7 into 7 6.
    const Pattern once = warped("cab", source);
    EXPECT_EQ(once, (Pattern{2, 0, 1, 5, 3, 4, 7, 6}));
    EXPECT_EQ(warped("cab", once), (Pattern{1, 2, 0, 4, 5, 3, 6, 7}));
    // A swap of two undoes itself, so the second warp restores the source.
    EXPECT_EQ(warped("ba", warped("ba", source)), source);
    EXPECT_EQ(warped("ba", source), (Pattern{1, 0, 3, 2, 5, 4, 7, 6}));
    // Empty columns move like any other; an empty key changes nothing.
    EXPECT_EQ(warped("ba", Pattern{-1, 1, 2, -1}), (Pattern{1, -1, -1, 2}));
    EXPECT_EQ(warped("", Pattern{3, -1, 0}), (Pattern{3, -1, 0}));
}

TEST(PatternCommandsTest, ShuffleDrawsFromTheRuntimeGenerator)
{
    // The values glibc's rand() gives after srand(1).
    std::srand(1);
    // This can be traced by hand by swapping entry i with entry rand() % (i + 1) for i = 1 to 3.
    // The draws 1804289383, 846930886 and 1681692777 give 1 each time, so 0 1 2 3 stays, becomes 0
    // 2 1 3, then 0 3 1 2. Another C library's rand() would give other orders.
    EXPECT_EQ(shuffledOrder(4), (Pattern{0, 3, 1, 2}));
    EXPECT_TRUE(drewExactly(1, 3));
    std::srand(1);
    EXPECT_EQ(shuffledOrder(16), (Pattern{4, 10, 11, 15, 14, 5, 13, 1, 6, 9, 3, 7, 8, 2, 0, 12}));
    EXPECT_TRUE(drewExactly(1, 15));
    std::srand(1);
    EXPECT_EQ(shuffledOrder(1), (Pattern{0}));
    // One slice has nothing to swap with, so no number is drawn.
    EXPECT_TRUE(drewExactly(1, 0));
}

TEST(PatternCommandsTest, PickedSlicesAreDistinctAndAscending)
{
    // The marker value shows that a refused pick, here four out of three, leaves the output as it
    // was.
    std::vector<unsigned> out = {99};
    EXPECT_FALSE(pickRandomSlices(3, 4, out));
    EXPECT_EQ(out, (std::vector<unsigned>{99}));

    std::srand(7);
    ASSERT_TRUE(pickRandomSlices(16, 5, out));
    // The pick costs the 15 draws of a full shuffle of 16, however few slices are wanted.
    EXPECT_TRUE(drewExactly(7, 15));
    ASSERT_EQ(out.size(), 5u);
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_LT(out[i], 16u);
        if (i > 0) {
            EXPECT_LT(out[i - 1], out[i]);
        }
    }
    // Picking all four has one possible result in ascending order, so no seed is needed.
    ASSERT_TRUE(pickRandomSlices(4, 4, out));
    EXPECT_EQ(out, (std::vector<unsigned>{0, 1, 2, 3}));
    ASSERT_TRUE(pickRandomSlices(4, 0, out));
    // A pick of zero succeeds and clears what the previous pick left.
    EXPECT_TRUE(out.empty());
}

TEST(PatternCommandsTest, LinkedShuffleDrawsEffectsInOrder)
{
    struct Case {
        std::size_t slices;
        std::size_t rowsReceiving;
    };
    // The number of rows receiving a slice grows in steps: 19 slices still reach 10 rows, while 20
    // reach all 19. For 8 slices and 5 rows the draws come to 7 + 18 + 5 * 7 = 60.
    for (const Case& c : {Case{1, 1}, Case{8, 5}, Case{13, 10}, Case{16, 10}, Case{19, 10}, Case{20, 19},
                          Case{32, 19}}) {
        SCOPED_TRACE(c.slices);
        PatternGrids grids = gridsWithEffects(c.slices);
        std::srand(1);
        const GridChange change = shuffle(grids, true);
        EXPECT_TRUE(change.pattern && change.effects);
        // N - 1 draws for the pattern, 18 for the names, cols - 1 per row.
        EXPECT_TRUE(drewExactly(1, (c.slices - 1) + 18 + c.rowsReceiving * (c.slices - 1)));
        EXPECT_EQ(rowsWithSlices(grids.effects), c.rowsReceiving);
        ASSERT_EQ(grids.effects.size(), rowNames.size());
        for (std::size_t r = 0; r < rowNames.size(); ++r) {
            EXPECT_EQ(grids.effects[r].name, rowNames[r]);
            // The rows set up beforehand held up to two slices, so a leftover from before the
            // shuffle would show here.
            EXPECT_LE(grids.effects[r].slices.size(), 1u);
            for (unsigned s : grids.effects[r].slices)
                EXPECT_LT(s, c.slices);
        }
        // The pattern half is the plain shuffle.
        std::srand(1);
        // This holds only while the pattern takes its numbers before the effects do. Drawing for
        // the effects first would change the pattern for the same seed.
        EXPECT_EQ(grids.pattern, shuffledOrder(c.slices));
    }

    // A seeded run repeats.
    PatternGrids first = gridsWithEffects(16);
    PatternGrids second = gridsWithEffects(16);
    std::srand(42);
    shuffle(first, true);
    std::srand(42);
    shuffle(second, true);
    EXPECT_EQ(first.pattern, second.pattern);
    for (std::size_t r = 0; r < rowNames.size(); ++r)
        EXPECT_EQ(first.effects[r].slices, second.effects[r].slices);
}

TEST(PatternCommandsTest, UnlinkedCommandsLeaveTheEffects)
{
    const PatternGrids before = gridsWithEffects(8);
    // Reduces the rows to their slice lists so that two whole grids can be compared with one
    // check.
    auto effectsOf = [](const PatternGrids& g) {
        std::vector<std::vector<unsigned>> slices;
        for (const EffectRow& row : g.effects)
            slices.push_back(row.slices);
        return slices;
    };
    using Command = GridChange (*)(PatternGrids&);
    // Lambdas without captures convert to one function pointer type, which lets commands with
    // different parameters share a table. Source and inverted order take no link flag.
    const std::vector<std::pair<const char*, Command>> commands = {
        {"original", [](PatternGrids& g) { return originalOrder(g); }},
        {"invert", [](PatternGrids& g) { return invertOrder(g); }},
        {"shuffle", [](PatternGrids& g) { return shuffle(g, false); }},
        {"warp", [](PatternGrids& g) { return warp(g, "cab", false); }},
        {"rotate right", [](PatternGrids& g) { return rotateRight(g, false); }},
        {"rotate left", [](PatternGrids& g) { return rotateLeft(g, false); }},
        {"clear pattern", [](PatternGrids& g) { return clearPattern(g, false); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        // Each command starts from a fresh copy, so one result cannot hide a fault in the next.
        PatternGrids grids = before;
        const GridChange change = command(grids);
        EXPECT_TRUE(change.pattern);
        EXPECT_FALSE(change.effects);
        EXPECT_EQ(effectsOf(grids), effectsOf(before));
        EXPECT_EQ(grids.pattern.size(), 8u);
    }

    // Source and inverted order leave the effects even while linked.
    PatternGrids grids = before;
    EXPECT_FALSE(originalOrder(grids).effects);
    EXPECT_FALSE(invertOrder(grids).effects);
    EXPECT_EQ(effectsOf(grids), effectsOf(before));
}

TEST(PatternCommandsTest, LinkedEffectsFollowWarpAndRotation)
{
    PatternGrids grids{sourceOrder(8), emptyRows()};
    grids.effects[7].slices = {0, 5};  // reverse
    grids.effects[10].slices = {2, 7}; // lowpass
    grids.effects[2].slices = {9};     // past the last column: dropped

    PatternGrids warpedGrids = grids;
    const GridChange change = warp(warpedGrids, "cab", true);
    EXPECT_TRUE(change.pattern && change.effects);
    EXPECT_EQ(warpedGrids.pattern, (Pattern{2, 0, 1, 5, 3, 4, 7, 6}));
    // Every effect lands where its slice went: slice 0 to column 1, 5 to 3,
    // 2 to 0, 7 to 6.
    EXPECT_EQ(warpedGrids.effects[7].slices, (std::vector<unsigned>{1, 3}));
    // The effects at 2 and 7 follow their slices to 0 and 6.
    EXPECT_EQ(warpedGrids.effects[10].slices, (std::vector<unsigned>{0, 6}));
    EXPECT_TRUE(warpedGrids.effects[2].slices.empty());
    // Blocks of three and a last block of two: six warps bring both grids back.
    for (int i = 0; i < 5; ++i)
        warp(warpedGrids, "cab", true);
    // Five more warps are added to the first, which makes the six.
    EXPECT_EQ(warpedGrids.pattern, grids.pattern);
    // Row 2 is left out of the comparison because its slice was dropped in the first warp.
    EXPECT_EQ(warpedGrids.effects[7].slices, grids.effects[7].slices);
    EXPECT_EQ(warpedGrids.effects[10].slices, grids.effects[10].slices);

    PatternGrids right = grids;
    rotateRight(right, true);
    EXPECT_EQ(right.effects[7].slices, (std::vector<unsigned>{1, 6}));
    // Slice 2 moves to 3 and slice 7 wraps round to 0, and the row is kept in ascending order.
    EXPECT_EQ(right.effects[10].slices, (std::vector<unsigned>{0, 3}));
    PatternGrids left = grids;
    rotateLeft(left, true);
    // Turning left, 0 wraps to 7 and 5 moves to 4.
    EXPECT_EQ(left.effects[7].slices, (std::vector<unsigned>{4, 7}));
    EXPECT_EQ(left.effects[10].slices, (std::vector<unsigned>{1, 6}));

    // An empty key leaves both grids alone.
    PatternGrids untouched = grids;
    const GridChange none = warp(untouched, "", true);
    EXPECT_FALSE(none.pattern || none.effects);
    // The slice past the last column is still there, so the row was not rebuilt: any real linked
    // warp would have dropped it.
    EXPECT_EQ(untouched.effects[2].slices, (std::vector<unsigned>{9}));
}

TEST(PatternCommandsTest, ClearingFollowsTheLink)
{
    PatternGrids unlinked = gridsWithEffects(8);
    clearPattern(unlinked, false);
    // Clearing keeps the eight columns and empties each one.
    EXPECT_EQ(unlinked.pattern, Pattern(8, -1));
    EXPECT_EQ(rowsWithSlices(unlinked.effects), 3u);

    PatternGrids linked = gridsWithEffects(8);
    const GridChange change = clearPattern(linked, true);
    EXPECT_TRUE(change.pattern && change.effects);
    EXPECT_EQ(linked.pattern, Pattern(8, -1));
    EXPECT_EQ(rowsWithSlices(linked.effects), 0u);

    PatternGrids effects = gridsWithEffects(8);
    const GridChange cleared = clearEffects(effects);
    EXPECT_FALSE(cleared.pattern);
    EXPECT_TRUE(cleared.effects);
    EXPECT_EQ(effects.pattern, sourceOrder(8));
    EXPECT_EQ(rowsWithSlices(effects.effects), 0u);
    // The rows themselves stay, as the row indexes depend on them. Only their slices go.
    EXPECT_EQ(effects.effects.size(), rowNames.size());
}

TEST(PatternCommandsTest, OneSlice)
{
    PatternGrids grids{{-1}, emptyRows()};
    grids.effects[3].slices = {0};
    rotateRight(grids, true);
    rotateLeft(grids, true);
    // The key is longer than the pattern, so only its first letter has a column to act on.
    warp(grids, "dcba", true);
    EXPECT_EQ(grids.pattern, (Pattern{-1}));
    EXPECT_EQ(grids.effects[3].slices, (std::vector<unsigned>{0}));

    for (auto command : {originalOrder, invertOrder}) {
        PatternGrids g{{-1}, emptyRows()};
        command(g);
        // Source and inverted order write slice numbers afresh, so the empty column is filled,
        // unlike with the rotations and the warp above.
        EXPECT_EQ(g.pattern, (Pattern{0}));
    }
    PatternGrids shuffled{{-1}, emptyRows()};
    shuffle(shuffled, true);
    EXPECT_EQ(shuffled.pattern, (Pattern{0}));
    // With a single slice the linked shuffle sets one row and clears the one that was set before.
    EXPECT_EQ(rowsWithSlices(shuffled.effects), 1u);
}
