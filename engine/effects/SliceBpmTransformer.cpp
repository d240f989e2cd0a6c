/*
 * Brings each channel nearer to targetLength by dropping or adding one sample in every k, then
 * closes the channels with the gate. The target must be set beforehand: transform does not work it
 * out from beats and bpm.
 */
#include "SliceBpmTransformer.h"

#include "SliceGateTransformer.h"
#include "WorkerPool.h"

#include <cstddef>

unsigned SliceBpmTransformer::lengthOfBeats(int beats, int bpm)
{
    if (beats <= 0 || bpm <= 0)
        return 0;
    // Integer division first would lose up to `beats` samples (96216 in
    // place of 96218 for 4 beats at 110 BPM).
    return static_cast<unsigned>((2646000.0 / bpm) * beats);
}

void SliceBpmTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) { matchLength(x); });
    SliceGateTransformer::closeChannels(left, right, channels);
}

// With 1000 samples and a target of 900, k is 1000 / 100 + 1 = 11 and squeeze drops 91, leaving
// 909; a target of 1100 also gives 11, and stretch returns 1091. The added 1 keeps k at 2 or more
// when squeezing, where a k of 1 would drop everything.
void SliceBpmTransformer::matchLength(std::vector<double>& x) const
{
    const size_t n = x.size();
    const size_t t = targetLength;
    if (n <= 1 || n == t)
        return;
    // The result comes close to the target but need not reach it.
    if (t < n)
        squeeze(x, static_cast<unsigned>(n / (n - t) + 1));
    else
        stretch(x, static_cast<unsigned>(n / (t - n) + 1));
}

void SliceBpmTransformer::squeeze(std::vector<double>& x, unsigned k)
{
    if (k == 0)
        return;
    // The write index never passes i, so no sample is overwritten before it is read.
    size_t w = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (i % k != 0)
            x[w++] = x[i];
    }
    x.resize(w);
}

void SliceBpmTransformer::stretch(std::vector<double>& x, unsigned k)
{
    const size_t n = x.size();
    if (n <= 1 || k == 0)
        return;
    std::vector<double> out;
    out.reserve(n + (n - 1) / k + 1);
    for (size_t j = 0; j + 1 < n; ++j) {
        out.push_back(x[j]);
        if (j % k == 0)
            out.push_back((x[j] + x[j + 1]) * 0.5);
    }
    out.push_back(x[n - 1]);
    x.swap(out);
}
