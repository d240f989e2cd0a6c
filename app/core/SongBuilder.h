#pragma once
// A song: verses of one rendered loop joined with crossfades. Verse 0 is the
// rendered loop; when warped, verse v is that loop cut into its slices and
// rebuilt from the pattern permuted v times by the warp key, a -1 position
// playing silence.
#include <cstdint>
#include <string>
#include <vector>

class SongBuilder {
public:
    struct Options {
        int verses = 4;           // 2 .. 8 from the song page
        bool warped = false;      // "apply warp slices"
        std::string warpKey;      // the warp grid's key; empty builds plain verses
        std::vector<int> pattern; // the pattern grid's pattern: the render's slices
    };

    // Builds the song from a rendered loop (interleaved, channels 1 or 2)
    // into song (interleaved): verses × (frames - crossfade) frames. A loop
    // too short to cut into its slices keeps every verse unwarped. False,
    // with a reason and song emptied, for a loop under crossfade frames (it
    // cannot be joined), a channel count other than 1 or 2, or no verses.
    static bool build(const std::vector<double>& rendered, int channels, const Options& options,
                      std::vector<double>& song, std::string& reason, uint32_t crossfade = 1024);

    // Whether one channel of this many frames can be cut into count slices
    // that each run crossfade frames past their end.
    static bool canCut(std::size_t frames, std::size_t count, uint32_t crossfade);
};
