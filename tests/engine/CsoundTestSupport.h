#pragma once
// Orchestras written by the Csound tests, and signal helpers they share.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace csoundtest {

// A stereo orchestra with the host-buffer settings the effects rely on; body is
// the text of instr 1, score its score line.
inline std::string orchestra(const std::string& body, const std::string& score = "i 1 0 z",
                             const std::string& header = "nchnls = 2")
{
    return "<CsoundSynthesizer>\n<CsOptions>\n</CsOptions>\n<CsInstruments>\n"
           "sr = 44100\nksmps = 32\n" + header + "\n0dbfs = 1\n"
           "instr 1\n" + body + "\nendin\n</CsInstruments>\n<CsScore>\n" + score +
           "\n</CsScore>\n</CsoundSynthesizer>\n";
}

inline const char* passThroughBody = "aL, aR ins\nouts aL, aR";

inline std::string writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
    return path;
}

inline std::vector<double> sine(size_t frames, double hz, double amplitude, double phase = 0.0)
{
    std::vector<double> v(frames);
    for (size_t i = 0; i < frames; ++i)
        v[i] = amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / 44100.0 + phase);
    return v;
}

inline double rms(const std::vector<double>& v, size_t from = 0, size_t to = 0)
{
    if (to == 0 || to > v.size())
        to = v.size();
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += v[i] * v[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

} // namespace csoundtest
