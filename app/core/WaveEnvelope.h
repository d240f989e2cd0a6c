#pragma once
// The peak envelopes the waveform views draw: about 256/9 points per slice
// however long the loop is, each the largest level (0 to 1) of the frames
// since the previous point.
#include <cstddef>
#include <vector>

class WaveEnvelope {
public:
    // trunc(256/9 * cols): 28 for 1 slice, 455 for 16, 910 for 32.
    static int targetPoints(int cols);
    // Rebuilds left (the left or only channel) and, for a stereo loop, right
    // from interleaved samples. False, both left as they were, when the loop
    // has fewer frames than points or is neither mono nor stereo.
    static bool build(const std::vector<double>& dataOut, int channels, int cols, std::vector<double>& left,
                      std::vector<double>& right);

private:
    static void walk(const std::vector<double>& dataOut, int channels, int channel, std::size_t frames, std::size_t step,
                     std::vector<double>& points);
};
