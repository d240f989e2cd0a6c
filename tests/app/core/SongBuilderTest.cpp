/*
 * Joins ramp loops into songs with SongBuilder::build and checks their length, their content and
 * the refusals. A song is a run of verses that overlap by one crossfade; when warping is on, each
 * verse after the first plays the slices in an order permuted once more by the warp key. The ramp
 * makes each frame's value unique, so expectVerse can tell from a sample which source slice it
 * came from. The tests go from song length through plain, warped and mono verses to the shortest
 * usable loops and bad options.
 */
#include "SongBuilder.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Must equal the overlap the builder uses, since the expected lengths and verse starts are
// computed from it.
constexpr std::size_t crossfade = 1024;
constexpr std::size_t slices = 16;
constexpr std::size_t sliceFrames = 4096;
// 16 * 4096 = 65536 frames, so each verse adds 65536 - 1024 = 64512 frames to a song.
constexpr std::size_t loopFrames = slices * sliceFrames;

// A rendered loop whose every sample is distinct: left f + 1, right -(f + 1).
std::vector<double> rampLoop(std::size_t frames, int channels)
{
    // Opposite signs on the two channels also make swapped channels show up as a mismatch.
    std::vector<double> loop;
    for (std::size_t f = 0; f < frames; ++f) {
        loop.push_back(static_cast<double>(f + 1));
        if (channels == 2)
            loop.push_back(-static_cast<double>(f + 1));
    }
    return loop;
}

// The identity pattern: position i plays slice i.
std::vector<int> sourceOrder(std::size_t n)
{
    std::vector<int> order;
    for (std::size_t i = 0; i < n; ++i)
        order.push_back(static_cast<int>(i));
    return order;
}

SongBuilder::Options options(int verses, bool warped, const std::string& key, std::vector<int> pattern)
{
    SongBuilder::Options o;
    o.verses = verses;
    o.warped = warped;
    o.warpKey = key;
    o.pattern = std::move(pattern);
    return o;
}

// A refusal is recorded with the builder's reason but does not end the test, which goes on with
// the song as build left it.
std::vector<double> buildOrFail(const std::vector<double>& loop, int channels, const SongBuilder::Options& o)
{
    std::vector<double> song;
    std::string reason;
    EXPECT_TRUE(SongBuilder::build(loop, channels, o, song, reason)) << reason;
    return song;
}

// Checks verse v of a song slice by slice away from every crossfade and from
// the song's closing 128-frame fade: position j plays source slice pattern[j]
// of the loop, or silence for -1.
void expectVerse(const std::vector<double>& song, const std::vector<double>& loop, int channels, std::size_t v,
                 const std::vector<int>& pattern)
{
    const std::size_t ch = static_cast<std::size_t>(channels);
    // Each verse starts inside the crossfade that ends the one before it: verse 1 at frame 64512,
    // verse 2 at frame 129024.
    const std::size_t verseStart = v * (loopFrames - crossfade);
    for (std::size_t j = 0; j < pattern.size(); ++j) {
        SCOPED_TRACE(testing::Message() << "verse " << v << " position " << j);
        // The first 1024 frames of a position are skipped because the slice before it may still be
        // fading out there. Position 1 is compared from frame 5120 on.
        const std::size_t from = j * sliceFrames + crossfade;
        // The last position stops early, at 65536 - 1024 - 128 = 64384, to stay clear of the next
        // verse's crossfade and the song's closing fade.
        const std::size_t to = std::min((j + 1) * sliceFrames, loopFrames - crossfade - 128);
        for (std::size_t f = from; f < to; ++f)
            for (std::size_t c = 0; c < ch; ++c) {
                // The offset within the position is carried over to the source slice. With
                // pattern[4] = 5, frame 17408 lies 1024 frames into position 4 and must hold
                // source frame 5 * 4096 + 1024 = 21504, which is 21505 on the left.
                const double expected =
                    pattern[j] < 0 ? 0.0
                                   : loop[(static_cast<std::size_t>(pattern[j]) * sliceFrames + f - j * sliceFrames) * ch + c];
                const double got = song[(verseStart + f) * ch + c];
                // The comparison is exact because samples outside the fades are copied unscaled.
                // The first mismatch ends the check, as one misplaced slice would otherwise report
                // thousands of frames.
                if (got != expected) {
                    ADD_FAILURE() << "frame " << f << " channel " << c << ": " << got << " != " << expected;
                    return;
                }
            }
    }
}

} // namespace

TEST(SongBuilderTest, SongLengthIsVersesTimesLoopLessCrossfade)
{
    const std::vector<double> loop = rampLoop(loopFrames, 2);
    // Warping reorders slices without changing the length: two stereo verses hold 2 * 2 * 64512 =
    // 258048 samples either way.
    for (int verses : {2, 4, 8})
        for (bool warped : {false, true}) {
            SCOPED_TRACE(testing::Message() << verses << " verses, warped " << warped);
            const std::vector<double> song = buildOrFail(loop, 2, options(verses, warped, "bca", sourceOrder(slices)));
            EXPECT_EQ(song.size(), 2 * verses * (loopFrames - crossfade));
        }
}

TEST(SongBuilderTest, FirstVerseIsTheRenderedLoop)
{
    const std::vector<double> loop = rampLoop(loopFrames, 2);
    for (bool warped : {false, true}) {
        const std::vector<double> song = buildOrFail(loop, 2, options(4, warped, "bca", sourceOrder(slices)));
        // The song fades in over 128 frames, then plays the loop as rendered
        // until the crossfade into verse 1.
        EXPECT_EQ(song[0], 0.0);
        // Frame 64 is halfway through the fade, where the gain is 0.5 squared rather than 0.5: the
        // left value 65 becomes 16.25.
        EXPECT_DOUBLE_EQ(song[2 * 64], 0.25 * loop[2 * 64]);
        EXPECT_TRUE(std::equal(song.begin() + 2 * 128, song.begin() + 2 * (loopFrames - crossfade),
                               loop.begin() + 2 * 128));
    }
}

TEST(SongBuilderTest, WarpedVersesFollowThePermutedPattern)
{
    // "bca" turns each block of three one place left; the last, lone slice
    // stays. Column 4 is empty and moves with its block.
    std::vector<int> pattern = sourceOrder(slices);
    pattern[4] = -1;
    const std::vector<double> loop = rampLoop(loopFrames, 2);
    const std::vector<double> song = buildOrFail(loop, 2, options(4, true, "bca", pattern));
    ASSERT_EQ(song.size(), 2 * 4 * (loopFrames - crossfade));

    for (std::size_t v = 1; v < 4; ++v) {
        std::vector<int> expected(slices);
        // The key is applied v times to the base pattern. In verse 1 position 3 reads pattern[4],
        // the silent column; by verse 3 each block is back in its starting order. The last slice
        // needs its own case because the formula would read pattern[16], past the end.
        for (std::size_t j = 0; j < slices; ++j)
            expected[j] = j == slices - 1 ? pattern[j] : pattern[3 * (j / 3) + (j % 3 + v) % 3];
        expectVerse(song, loop, 2, v, expected);
    }
    // The silent column lands at 3, 5 and 4 in verses 1 to 3.
    expectVerse(song, loop, 2, 1, {1, 2, 0, -1, 5, 3, 7, 8, 6, 10, 11, 9, 13, 14, 12, 15});
}

TEST(SongBuilderTest, PlainVersesWithoutAWarpKeyOrWithoutTheOption)
{
    const std::vector<double> loop = rampLoop(loopFrames, 2);
    const std::vector<double> plain = buildOrFail(loop, 2, options(4, false, "bca", sourceOrder(slices)));
    // An empty key has nothing to permute, so the option alone changes no verse.
    EXPECT_EQ(buildOrFail(loop, 2, options(4, true, "", sourceOrder(slices))), plain);
    // Even a key that would move every slice leaves the verses alone without the option.
    std::vector<int> reversed = sourceOrder(slices);
    std::reverse(reversed.begin(), reversed.end());
    // The pattern differs from the one behind plain as well, which shows that unwarped verses do
    // not depend on it.
    const std::vector<double> unwarped = buildOrFail(loop, 2, options(4, false, "ba", reversed));
    EXPECT_EQ(unwarped, plain);
    for (std::size_t v = 0; v < 4; ++v)
        expectVerse(plain, loop, 2, v, sourceOrder(slices));
}

TEST(SongBuilderTest, MonoLoop)
{
    const std::vector<double> loop = rampLoop(loopFrames, 1);
    // A key of two swaps neighbours, so verse 1 is swapped and verse 2, swapped twice, is in
    // source order again. Sixteen slices form whole pairs and leave no lone slice.
    const std::vector<double> song = buildOrFail(loop, 1, options(3, true, "ba", sourceOrder(slices)));
    ASSERT_EQ(song.size(), 3 * (loopFrames - crossfade));
    expectVerse(song, loop, 1, 0, sourceOrder(slices));
    expectVerse(song, loop, 1, 1, {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14});
    expectVerse(song, loop, 1, 2, sourceOrder(slices));
}

TEST(SongBuilderTest, ShortLoops)
{
    // Too short to cut into 16 slices (125 frames each, under the crossfade):
    // every verse stays the rendered loop.
    const std::vector<double> shortLoop = rampLoop(2000, 2);
    const std::vector<double> plain = buildOrFail(shortLoop, 2, options(4, false, "ba", sourceOrder(slices)));
    // Each verse adds 2000 - 1024 = 976 frames, so four stereo verses hold 7808 samples.
    EXPECT_EQ(plain.size(), 2 * 4 * (2000 - crossfade));
    EXPECT_EQ(buildOrFail(shortLoop, 2, options(4, true, "ba", sourceOrder(slices))), plain);

    // Exactly long enough to cut: the last slice holds len + rest >= crossfade frames.
    EXPECT_TRUE(SongBuilder::canCut(2 * 1024, 2, 1024));
    // 2047 frames make slices of 1023 with 1 left over, and the last slice takes the rest: 1024,
    // just enough. With 2046 there is no rest and 1023 falls short.
    EXPECT_TRUE(SongBuilder::canCut(2047, 2, 1024));
    EXPECT_FALSE(SongBuilder::canCut(2046, 2, 1024));
    EXPECT_TRUE(SongBuilder::canCut(100 * 1000 + 24, 100, 1024));
    EXPECT_FALSE(SongBuilder::canCut(100 * 1000 + 23, 100, 1024));
    // Zero slices must be turned down before the length is divided by the count.
    EXPECT_FALSE(SongBuilder::canCut(4096, 0, 1024));
    const std::vector<double> edge = rampLoop(2048, 1);
    EXPECT_EQ(buildOrFail(edge, 1, options(2, true, "ba", {0, 1})).size(), 2 * (2048 - crossfade));

    // Too short to join: refused, nothing built.
    struct Case {
        std::size_t frames;
        bool builds;
    };
    // A loop of 1024 frames is used up by its own crossfade. One more frame leaves a single new
    // frame per verse, so four stereo verses give 8 samples.
    for (const Case& c : {Case{0, false}, Case{1000, false}, Case{1024, false}, Case{1025, true}}) {
        SCOPED_TRACE(c.frames);
        // Filled beforehand so that an empty song after a refusal proves that build cleared it.
        std::vector<double> song = {1.0, 2.0};
        std::string reason;
        EXPECT_EQ(SongBuilder::build(rampLoop(c.frames, 2), 2, options(4, true, "ba", sourceOrder(slices)), song,
                                     reason),
                  c.builds);
        EXPECT_EQ(song.size(), c.builds ? 2 * 4 * (c.frames - crossfade) : 0u);
        EXPECT_EQ(reason.empty(), c.builds);
    }
}

TEST(SongBuilderTest, RefusesWhatItCannotBuild)
{
    const std::vector<double> loop = rampLoop(loopFrames, 2);
    struct Case {
        const char* what;
        int channels;
        SongBuilder::Options options;
    };
    std::vector<int> badPattern = sourceOrder(slices);
    // Slices are numbered 0 to 15, so 16 is the first index out of range.
    badPattern[3] = 16;
    const std::vector<Case> cases = {
        {"three channels", 3, options(4, false, "", sourceOrder(slices))},
        {"no verses", 2, options(0, false, "", sourceOrder(slices))},
        {"a pattern naming a slice that does not exist", 2, options(4, true, "ba", badPattern)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> song = {1.0};
        std::string reason;
        EXPECT_FALSE(SongBuilder::build(loop, c.channels, c.options, song, reason));
        EXPECT_TRUE(song.empty());
        EXPECT_FALSE(reason.empty());
    }
}
