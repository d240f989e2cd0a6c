/*
 * Builds a song one verse at a time for each channel, then joins the verses and interleaves the
 * result. The arguments are checked first, and a warp that cannot be cut is dropped rather than
 * failed. Each warped verse starts from the untouched loop, so only the pattern changes from verse
 * to verse. One LoopSlicer does the cutting and both kinds of join, slices into a verse and verses
 * into a song.
 */
#include "SongBuilder.h"

#include "KeyPermutation.h"
#include "LoopSlicer.h"
#include "SampleMath.h"
#include "VrankMapper.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

bool SongBuilder::canCut(std::size_t frames, std::size_t count, uint32_t crossfade)
{
    if (count == 0)
        return false;
    // The last slice runs from (count - 1) * len to the end, then wraps round
    // for crossfade frames: it must find that many frames from the start.
    const std::size_t len = frames / count;
    // The last slice also takes the division's remainder. With a crossfade of 1024, 10000 frames
    // in 16 slices leave 625 and fail, while 16400 frames leave 1025 and pass.
    return len + frames % count >= crossfade;
}

bool SongBuilder::build(const std::vector<double>& rendered, int channels, const Options& options,
                        std::vector<double>& song, std::string& reason, uint32_t crossfade)
{
    // song is emptied before rendered is read, so the two must not be the same vector.
    song.clear();
    auto fail = [&](std::string why) {
        reason = std::move(why);
        song.clear();
        return false;
    };
    if (channels != 1 && channels != 2)
        return fail("song needs a mono or stereo loop");
    if (options.verses < 1)
        return fail("song needs at least one verse");

    std::vector<LoopSlicer::Slice> loop(static_cast<std::size_t>(channels));
    if (channels == 1)
        loop[0] = rendered;
    else
        SampleMath::deinterleave(rendered, loop[0], loop[1]);
    const std::size_t frames = loop[0].size();
    // Each verse overlaps the next by the crossfade, so a loop no longer than
    // that leaves nothing of its own to play.
    if (frames <= crossfade)
        return fail("rendered loop of " + std::to_string(frames) + " frames is too short for a song");

    const std::size_t count = options.pattern.size();
    bool warp = options.warped && !options.warpKey.empty() && count > 0;
    if (warp && !canCut(frames, count, crossfade)) {
        std::printf("SongBuilder::build: rendered loop of %zu frames is too short to cut into %zu slices; "
                    "verses stay unwarped\n",
                    frames, count);
        warp = false;
    }

    try {
        std::atomic<char> cancel{0};
        std::string message;
        LoopSlicer slicer(&cancel, &message, crossfade);
        std::optional<KeyPermutation<int>> permutation;
        if (warp)
            permutation.emplace(options.warpKey, options.pattern);

        std::vector<LoopSlicer::Slices> verses(loop.size());
        std::vector<int> pattern;
        for (int v = 0; v < options.verses; ++v) {
            // Verse 0 is the plain loop even in a warped song; without warp every verse is.
            if (!warp || v == 0) {
                for (std::size_t ch = 0; ch < loop.size(); ++ch)
                    verses[ch].push_back(loop[ch]);
                continue;
            }
            // Applied once per verse, outside the channel loop, so that both channels get the same
            // slice order.
            permutation->apply(pattern);
            VrankGridMapper<LoopSlicer::Slice> mapper(pattern);
            for (std::size_t ch = 0; ch < loop.size(); ++ch) {
                LoopSlicer::Slices slices;
                slicer.cut(loop[ch], slices, static_cast<uint32_t>(count));
                mapper.map(slices);
                LoopSlicer::Slice verse;
                slicer.join(slices, verse);
                verses[ch].push_back(std::move(verse));
            }
        }

        std::vector<LoopSlicer::Slice> joined(loop.size());
        for (std::size_t ch = 0; ch < loop.size(); ++ch) {
            // Four verses of 10000 frames with a crossfade of 1024 give 4 * 8976 = 35904 frames.
            slicer.join(verses[ch], joined[ch]);
            // Swapping with an empty temporary frees this channel's verses before the next channel
            // is joined; clear would keep the outer vector's memory.
            LoopSlicer::Slices().swap(verses[ch]);
        }
        if (channels == 1)
            song = std::move(joined[0]);
        else
            SampleMath::interleave(joined[0], joined[1], song);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return true;
}
