#pragma once
// What a click on a grid's column label plays: that slice of the last
// render, with short fades, its peak brought to the level of the volume
// control. The caller writes the samples (Wav16::writeSamples) and plays them.
#include <vector>

class LoopSlicer;

class SlicePreview {
public:
    // Interleaved samples faded in and out at each end of a slice of at least
    // three times as many.
    static constexpr unsigned fade = 128;

    // The samples of slice col at peak volume * 0.1 of full scale (volume 0
    // to 10). An odd count loses its last sample. Empty when the loop has no
    // output or col is not a slice of the last render.
    static std::vector<double> samples(LoopSlicer& slicer, int col, int volume);
};
