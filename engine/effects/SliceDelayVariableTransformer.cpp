#include "SliceDelayVariableTransformer.h"

#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "WorkerPool.h"

#include <utility>

namespace {

unsigned delayOf(double samples)
{
    return samples > 0.0 ? static_cast<unsigned>(samples) : 0u;
}

} // namespace

LfoFunction SliceDelayVariableTransformer::lfoFor(int lfoType)
{
    return lfoType == 1 ? lfoTriangle : lfoSineSquared;
}

void SliceDelayVariableTransformer::flange(std::vector<double>& x, std::vector<unsigned>& delayOfSample,
                                           std::vector<unsigned char>& marks) const
{
    const long n = static_cast<long>(x.size());
    delayOfSample.clear();
    marks.assign(static_cast<std::size_t>(2 * n + 1), 0);
    if (n == 0)
        return;
    // marks[v + n] says whether the mark v is set; v runs from -n to n.
    auto mark = [&marks, n](long v) -> unsigned char& { return marks[static_cast<std::size_t>(v + n)]; };
    const double w = curves::TWO_PI * lfoPeriods / static_cast<double>(n);
    const double m = static_cast<double>(maxDelay);
    // The starting value scales only the depth term by M; the per-sample
    // delays below scale both terms.
    unsigned previous = delayOf((1.0 - depth) + m * depth * lfo(curves::PI / 4.0));
    delayOfSample.reserve(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        const unsigned d = delayOf(m * ((1.0 - depth) + depth * lfo(static_cast<double>(i) * w + curves::PI / 4.0)));
        delayOfSample.push_back(d);
        if (d != previous) {
            mark(i - 1) = 1;
            mark(-i) = 1;
            previous = d;
        }
    }
    const std::vector<unsigned>& delays = delayOfSample;

    // Each sample's case is looked up in the marks once, not once per run.
    // The averaged neighbour reads at the delay of the sample before or
    // after; on a short channel with a fast LFO that can reach before the
    // start even when the sample's own delay does not.
    enum : unsigned char { KEEP, PLAIN, AFTER_CHANGE, BEFORE_CHANGE };
    std::vector<unsigned char> kind(static_cast<std::size_t>(n), KEEP);
    for (long i = 1; i < n - 1; ++i) {
        if (static_cast<long>(delays[i]) >= i)
            continue;
        if (mark(-i)) {
            if (i - static_cast<long>(delays[i - 1]) < 0)
                return;
            kind[i] = AFTER_CHANGE;
        } else if (mark(i)) {
            if (i - static_cast<long>(delays[i + 1]) < 0)
                return;
            kind[i] = BEFORE_CHANGE;
        } else {
            kind[i] = PLAIN;
        }
    }

    double g = gain;
    for (int run = 0; run <= feedback; ++run) {
        g *= 0.9;
        for (long i = 1; i < n - 1; ++i) {
            const long s = i - static_cast<long>(delays[i]);
            switch (kind[i]) {
            case PLAIN:
                x[i] = x[i] + g * x[s];
                break;
            case AFTER_CHANGE:
                x[i] = x[i] + ((x[s] + x[i - delays[i - 1]]) * 0.5) * g;
                break;
            case BEFORE_CHANGE:
                x[i] = x[i] + (g * 0.5) * (x[s] + x[i - delays[i + 1]]);
                break;
            default:
                break;
            }
        }
    }
}

void SliceDelayVariableTransformer::keep(std::vector<unsigned>& delayOfSample, const std::vector<unsigned char>& marks)
{
    delays = std::move(delayOfSample);
    changeMarks.clear();
    const long n = static_cast<long>(marks.size() / 2);
    for (long v = -n; v <= n; ++v)
        if (marks[static_cast<std::size_t>(v + n)])
            changeMarks.emplace_hint(changeMarks.end(), static_cast<int>(v));
}

void SliceDelayVariableTransformer::transformChannel(std::vector<double>& x)
{
    std::vector<unsigned> delayOfSample;
    std::vector<unsigned char> marks;
    flange(x, delayOfSample, marks);
    keep(delayOfSample, marks);
}

void SliceDelayVariableTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    // Each channel works in storage of its own; the members then hold the
    // last channel's, as when the channels ran one after the other.
    std::vector<unsigned> delayOfSample[2];
    std::vector<unsigned char> marks[2];
    forEachChannel(left, right,
                   [&](std::vector<double>& x, size_t channel) { flange(x, delayOfSample[channel], marks[channel]); });
    const size_t last = right ? 1 : 0;
    keep(delayOfSample[last], marks[last]);
    SliceNormalizeTransformer::limitToFullScale(left, right, channels);
    SliceGateTransformer::closeChannels(left, right, channels);
}
