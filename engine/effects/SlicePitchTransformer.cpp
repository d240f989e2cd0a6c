/*
 * Changes a channel's length by walking it against a repeating flag pattern chosen by the absolute
 * number of semitones. A zero flag drops the sample when semitones is positive and adds a midpoint
 * after it when negative. The constructor lists the patterns in semitone order, because
 * transformChannel uses the number as the index.
 */
#include "SlicePitchTransformer.h"

#include "WorkerPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {
// The kept fraction of each pattern approximates 2^(-k/12) for k semitones.
const unsigned char kPattern0[] = {1};
// Keeps 12 samples of 13, a fraction of 0.923 against 2^(-1/12) = 0.944.
const unsigned char kPattern1[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
const unsigned char kPattern2[] = {1, 1, 1, 1, 1, 1, 0};
const unsigned char kPattern3[] = {1, 1, 1, 1, 0};
const unsigned char kPattern4[] = {1, 1, 1, 0};
const unsigned char kPattern5[] = {1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1};
const unsigned char kPattern6[] = {1, 1, 0};
const unsigned char kPattern7[] = {0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0};
const unsigned char kPattern8[] = {1, 0, 1, 0, 1};
const unsigned char kPattern9[] = {1, 0, 1, 0, 1, 0, 1};
const unsigned char kPattern10[] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
const unsigned char kPattern11[] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
const unsigned char kPattern12[] = {1, 0};

template <size_t N>
PitchPattern pattern(const unsigned char (&flags)[N])
{
    return PitchPattern(flags, static_cast<unsigned>(N));
}
} // namespace

SlicePitchTransformer::SlicePitchTransformer(int semitones, int channels)
    : semitones(semitones), channels(channels)
{
    patterns = {pattern(kPattern0), pattern(kPattern1), pattern(kPattern2), pattern(kPattern3),
                pattern(kPattern4), pattern(kPattern5), pattern(kPattern6), pattern(kPattern7),
                pattern(kPattern8), pattern(kPattern9), pattern(kPattern10), pattern(kPattern11),
                pattern(kPattern12)};
}

void SlicePitchTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) { transformChannel(x); });
}

void SlicePitchTransformer::transformChannel(std::vector<double>& x) const
{
    const size_t n = x.size();
    if (n <= 1) {
        std::fprintf(stderr, "slicepitchtransformer: guard < 0\n");
        return;
    }
    const PitchPattern& p = patterns.at(static_cast<size_t>(std::abs(semitones)));
    // A pattern that keeps every sample gives the channel back as it is.
    if (std::all_of(p.first, p.first + p.second, [](unsigned char keep) { return keep != 0; }))
        return;
    std::vector<double> out;
    // No pattern that gets here has more than half zeros, apart from a partial last round, so n /
    // 2 covers the midpoints.
    out.reserve(semitones < 0 ? n + n / 2 + 2 : n);
    // Stopping two short keeps x[i + 1] in range. With pattern {1, 0} and 6 samples, +12 gives
    // samples 0, 2, 4, 5, and -12 gives all 6 plus midpoints after samples 1 and 3.
    for (size_t i = 0; i + 2 < n; ++i) {
        if (p.first[i % p.second]) {
            out.push_back(x[i]);
        } else if (semitones < 0) {
            out.push_back(x[i]);
            out.push_back((x[i] + x[i + 1]) * 0.5);
        }
    }
    // The last two samples are always kept.
    out.push_back(x[n - 2]);
    out.push_back(x[n - 1]);
    x.swap(out);
}
