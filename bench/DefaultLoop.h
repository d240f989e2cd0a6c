#pragma once
// The loop the render benchmarks play: the shipped default loop beside the
// benchmark binary, or a synthetic stereo stand-in when it is missing.
#include "LoopSlicer.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

namespace benchloop {

// The folder of the running binary, with its trailing slash.
inline std::string exeDir()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "./";
    const std::string path(buf, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

inline std::string defaultLoopPath() { return exeDir() + "samples/Amen_Break.wav"; }

// Reads the default loop; when it cannot, fills the slicer with a decaying
// two-tone stereo beat of syntheticFrames frames at 44.1 kHz.
inline void loadDefaultLoop(LoopSlicer& slicer, size_t syntheticFrames)
{
    if (slicer.read(defaultLoopPath()))
        return;
    std::fprintf(stderr, "no samples/Amen_Break.wav beside the benchmark: rendering a synthetic loop\n");
    slicer.channels = 2;
    slicer.samplerate = 44100;
    slicer.dataIn.resize(2 * syntheticFrames);
    for (size_t f = 0; f < syntheticFrames; ++f) {
        const double t = static_cast<double>(f) / 44100.0;
        const double beat = std::exp(-30.0 * std::fmod(t, 0.4375));
        slicer.dataIn[2 * f] = std::round(20000.0 * beat * std::sin(2 * M_PI * 80.0 * t));
        slicer.dataIn[2 * f + 1] = std::round(15000.0 * beat * std::sin(2 * M_PI * 120.0 * t));
    }
    slicer.wav16State = WAV16_HAS_DATA_IN;
}

} // namespace benchloop
