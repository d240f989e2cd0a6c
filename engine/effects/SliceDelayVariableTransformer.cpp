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

void SliceDelayVariableTransformer::plan(std::size_t length, Plan& p) const
{
    const long n = static_cast<long>(length);
    p.delays.clear();
    p.marks.assign(static_cast<std::size_t>(2 * n + 1), 0);
    p.kind.assign(static_cast<std::size_t>(n), KEEP);
    p.combs = false;
    if (n == 0)
        return;
    // marks[v + n] says whether the mark v is set; v runs from -n to n.
    auto mark = [&p, n](long v) -> unsigned char& { return p.marks[static_cast<std::size_t>(v + n)]; };
    const double w = curves::TWO_PI * lfoPeriods / static_cast<double>(n);
    const double m = static_cast<double>(maxDelay);
    // The starting value scales only the depth term by M; the per-sample
    // delays below scale both terms.
    unsigned previous = delayOf((1.0 - depth) + m * depth * lfo(curves::PI / 4.0));
    p.delays.reserve(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        const unsigned d = delayOf(m * ((1.0 - depth) + depth * lfo(static_cast<double>(i) * w + curves::PI / 4.0)));
        p.delays.push_back(d);
        if (d != previous) {
            mark(i - 1) = 1;
            mark(-i) = 1;
            previous = d;
        }
    }

    // Each sample's case is looked up in the marks once, not once per run.
    // The averaged neighbour reads at the delay of the sample before or
    // after; on a short channel with a fast LFO that can reach before the
    // start even when the sample's own delay does not.
    const std::vector<unsigned>& delays = p.delays;
    for (long i = 1; i < n - 1; ++i) {
        if (static_cast<long>(delays[i]) >= i)
            continue;
        if (mark(-i)) {
            if (i - static_cast<long>(delays[i - 1]) < 0)
                return;
            p.kind[i] = AFTER_CHANGE;
        } else if (mark(i)) {
            if (i - static_cast<long>(delays[i + 1]) < 0)
                return;
            p.kind[i] = BEFORE_CHANGE;
        } else {
            p.kind[i] = PLAIN;
        }
    }
    p.combs = true;
}

void SliceDelayVariableTransformer::comb(std::vector<double>& x, const Plan& p) const
{
    if (!p.combs)
        return;
    const long n = static_cast<long>(x.size());
    const std::vector<unsigned>& delays = p.delays;
    double g = gain;
    for (int run = 0; run <= feedback; ++run) {
        g *= 0.9;
        for (long i = 1; i < n - 1; ++i) {
            const long s = i - static_cast<long>(delays[i]);
            switch (p.kind[i]) {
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

void SliceDelayVariableTransformer::keep(Plan& p)
{
    delays = std::move(p.delays);
    changeMarks.clear();
    const long n = static_cast<long>(p.marks.size() / 2);
    for (long v = -n; v <= n; ++v)
        if (p.marks[static_cast<std::size_t>(v + n)])
            changeMarks.emplace_hint(changeMarks.end(), static_cast<int>(v));
}

void SliceDelayVariableTransformer::transformChannel(std::vector<double>& x)
{
    Plan p;
    plan(x.size(), p);
    comb(x, p);
    keep(p);
}

void SliceDelayVariableTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    // The delays depend only on the channel's length: channels of one length
    // share them, and comb side by side. The members then hold the last
    // channel's storage, as when the channels ran one after the other.
    Plan p[2];
    if (right && right->size() == left->size()) {
        plan(left->size(), p[1]);
        forEachChannel(left, right, [&](std::vector<double>& x, size_t) { comb(x, p[1]); },
                       kParallelHeavyChannelSamples);
    } else {
        forEachChannel(left, right, [&](std::vector<double>& x, size_t channel) {
            plan(x.size(), p[channel]);
            comb(x, p[channel]);
        });
    }
    keep(p[right ? 1 : 0]);
    SliceNormalizeTransformer::limitToFullScale(left, right, channels);
    SliceGateTransformer::closeChannels(left, right, channels);
}
