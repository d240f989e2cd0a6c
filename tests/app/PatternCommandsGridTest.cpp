// The pattern commands against the real grids: the random effects must draw
// exactly as the effects grid draws, and the row rotations must match the
// grids' own.
#include "EffectsGrid.h"
#include "MonochromeGrid.h"
#include "EffectChainBuilder.h"
#include "PatternCommands.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdlib>

namespace {

// The rows come from the chain builder, not from a list of the test's own, so the row count that
// steers the shuffle is the program's.
const std::vector<wxString>& rowNames = EffectChainBuilder::effectRowNames();

// Holds one window with a pattern grid and an effects grid of equal width. A test calls make()
// before it touches either grid, as both pointers are null until then.
class PatternCommandsGridTest : public ::testing::Test {
protected:
    // Gives the effects something recognisable to move: for n = 8, reverse sits on slices 0 and 7
    // and tremolo on 4. For n = 1 all of these fall on slice 0.
    void make(int n)
    {
        mapGrid = new MonochromeGrid(frame, wxID_ANY, n, n, 16, -1, true);
        effectsGrid = new EffectsGrid(frame, wxID_ANY, rowNames, n, 16, -1, false);
        mapGrid->setPattern(PatternCommands::sourceOrder(static_cast<std::size_t>(n)));
        effectsGrid->setEffectSlices("reverse", {0, static_cast<unsigned>(n - 1)});
        effectsGrid->setEffectSlices("tremolo", {static_cast<unsigned>(n / 2)});
    }
    void TearDown() override
    {
        frame->Destroy();
        // The frame is deleted in idle time, and its child grids go with it.
        wxTheApp->ProcessIdle();
    }

    // The linked shuffle as the window would run it straight on its grids.
    void shuffleOnGrids()
    {
        // The sequence of std::rand() calls is the point here: one more, one less or a different
        // order would shift all later draws. Slot i swaps with a slot from 0 to i, and slot 0 is
        // skipped without using up a number.
        const int n = mapGrid->GetNumberCols();
        std::vector<int> order = PatternCommands::sourceOrder(static_cast<std::size_t>(n));
        for (int i = 1; i < n; ++i)
            std::swap(order[i], order[std::rand() % (i + 1)]);
        mapGrid->setPattern(order);

        effectsGrid->clearAll();
        std::vector<wxString> names = effectsGrid->getEffectNames();
        const int count = static_cast<int>(names.size());
        const int cols = effectsGrid->GetNumberCols();
        // With 20 rows and 16 columns, step is 40 / 16 = 2 and k is max(1, 0) = 1, so every second
        // shuffled name gets one slice. The loop needs a step of at least 1, which holds while
        // there are no more than twice as many columns as rows.
        const int step = (2 * count) / cols;
        const unsigned k = std::max(1, cols / count);
        for (int i = 1; i < count; ++i)
            std::swap(names[i], names[std::rand() % (i + 1)]);
        for (int index = 0; index < count; index += step) {
            std::vector<unsigned> picked;
            effectsGrid->pickRandomSlices(picked, k);
            effectsGrid->setEffectSlices(names[index], picked);
        }
    }

    // Reads the grids back and compares them row by row. The size check has to stop the helper on
    // a mismatch, because the loop indexes both lists.
    void expectGridsHold(const PatternCommands::PatternGrids& expected)
    {
        const PatternCommands::PatternGrids actual = PatternCommands::readGrids(*mapGrid, *effectsGrid);
        EXPECT_EQ(actual.pattern, expected.pattern);
        ASSERT_EQ(actual.effects.size(), expected.effects.size());
        for (std::size_t r = 0; r < actual.effects.size(); ++r) {
            EXPECT_EQ(actual.effects[r].name, expected.effects[r].name);
            EXPECT_EQ(actual.effects[r].slices, expected.effects[r].slices) << actual.effects[r].name;
        }
    }

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "pattern commands");
    MonochromeGrid* mapGrid = nullptr;
    EffectsGrid* effectsGrid = nullptr;
};

} // namespace

// The counts include the two limits, no slice at all and all 16 columns.
TEST_F(PatternCommandsGridTest, PickedSlicesDrawAsTheEffectsGrid)
{
    make(16);
    for (unsigned seed : {1u, 2u, 99u})
        for (unsigned k : {0u, 1u, 5u, 16u}) {
            std::vector<unsigned> fromGrid;
            std::vector<unsigned> fromCommands;
            std::srand(seed);
            effectsGrid->pickRandomSlices(fromGrid, k);
            // One extra draw shows how far the generator has moved. Equal numbers after equal
            // seeds mean that both sides used up the same amount of draws, even where the picked
            // slices alone would not tell.
            const int nextAfterGrid = std::rand();
            std::srand(seed);
            ASSERT_TRUE(PatternCommands::pickRandomSlices(16, k, fromCommands));
            EXPECT_EQ(std::rand(), nextAfterGrid);
            EXPECT_EQ(fromCommands, fromGrid) << "seed " << seed << " k " << k;
        }
}

TEST_F(PatternCommandsGridTest, LinkedShuffleMatchesTheGridsDraws)
{
    for (int n : {1, 8, 16, 19, 20, 32}) {
        SCOPED_TRACE(n);
        make(n);
        // Copied before the shuffle, so the commands work on the copy while the real grids keep
        // the state from make(). shuffleOnGrids() then starts from the same state with the same
        // seed.
        PatternCommands::PatternGrids grids = PatternCommands::readGrids(*mapGrid, *effectsGrid);
        std::srand(5);
        const PatternCommands::GridChange change = PatternCommands::shuffle(grids, true);
        const int nextAfterCommands = std::rand();

        std::srand(5);
        shuffleOnGrids();
        EXPECT_EQ(std::rand(), nextAfterCommands);
        expectGridsHold(grids);

        // Written back, the commands' result is what the grids show.
        mapGrid->clearAll();
        effectsGrid->clearAll();
        // The value returned by shuffle() tells writeGrids() which of the grids to fill.
        PatternCommands::writeGrids(grids, change, *mapGrid, *effectsGrid);
        expectGridsHold(grids);
        // The next width gets new grids, so these are removed instead of piling up under the
        // frame.
        mapGrid->Destroy();
        effectsGrid->Destroy();
    }
}

TEST_F(PatternCommandsGridTest, RotationsMatchTheGridsOwn)
{
    make(8);
    // Entries of -1 and a doubled 7 make sure that rotation moves values as they are and does not
    // rely on a complete order.
    mapGrid->setPattern({3, -1, 0, 7, 7, 1, 2, -1});
    // The second round starts from the grids as the first left them, so turning left brings them
    // back to their starting state.
    for (bool right : {true, false}) {
        PatternCommands::PatternGrids grids = PatternCommands::readGrids(*mapGrid, *effectsGrid);
        // With true the effects turn together with the pattern, which is why both grids are
        // rotated below.
        right ? PatternCommands::rotateRight(grids, true) : PatternCommands::rotateLeft(grids, true);
        if (right) {
            mapGrid->rotateRight();
            effectsGrid->rotateRight();
        } else {
            mapGrid->rotateLeft();
            effectsGrid->rotateLeft();
        }
        expectGridsHold(grids);
    }
}

TEST_F(PatternCommandsGridTest, WritesBackOnlyTheChangedGrids)
{
    make(8);
    PatternCommands::PatternGrids grids = PatternCommands::readGrids(*mapGrid, *effectsGrid);
    const wxString effectsBefore = effectsGrid->toText();
    // invertOrder() edits the copy and reports only the pattern as changed, so the effects grid
    // must keep its text.
    PatternCommands::writeGrids(grids, PatternCommands::invertOrder(grids), *mapGrid, *effectsGrid);
    EXPECT_EQ(effectsGrid->toText(), effectsBefore);
    std::vector<int> pattern;
    mapGrid->getPattern(pattern);
    EXPECT_EQ(pattern, PatternCommands::invertedOrder(8));

    const wxString patternBefore = mapGrid->toText();
    PatternCommands::writeGrids(grids, PatternCommands::clearEffects(grids), *mapGrid, *effectsGrid);
    EXPECT_EQ(mapGrid->toText(), patternBefore);
    // A set cell appears as 1 in the text, so finding none means that the effects are all cleared.
    EXPECT_EQ(effectsGrid->toText().Find('1'), wxNOT_FOUND);
}
