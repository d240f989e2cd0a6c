#include "SliceGateTransformer.h"

#include "Curves.h"

#include <algorithm>
#include <cstddef>

void SliceGateTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    // The span is not taken from count / channels: a mono loop passes one
    // vector whatever `channels` says, and the finishing gate is built before
    // the render, so a pitch shift or tempo match may since have changed the
    // loop's length. Either way the fades belong at the channel's own ends.
    if (left)
        transformChannel(*left);
    if (right)
        transformChannel(*right);
}

void SliceGateTransformer::closeChannels(std::vector<double>* left, std::vector<double>* right, int channels,
                                         unsigned ramp)
{
    SliceGateTransformer gate;
    gate.count = static_cast<unsigned>((left ? left->size() : 0) + (right ? right->size() : 0));
    gate.ramp = ramp;
    gate.channels = channels;
    gate.transform(left, right);
}

void SliceGateTransformer::closeChannel(std::vector<double>& x, unsigned ramp)
{
    SliceGateTransformer gate;
    gate.ramp = ramp;
    gate.transformChannel(x);
}

void SliceGateTransformer::transformChannel(std::vector<double>& x) const
{
    const size_t b = x.size();
    const size_t r = ramp;
    if (r > b)
        return;
    const double rd = static_cast<double>(r);
    for (size_t i = 0; i < r; ++i)
        x[i] *= fadeIn(static_cast<double>(i), 0.0, rd);
    // When the channel is shorter than two ramps the tail starts after the
    // head, so no sample is faded twice.
    const size_t s = b - r;
    for (size_t i = std::max(r, s); i < b; ++i)
        x[i] *= fadeOut(static_cast<double>(i), static_cast<double>(s), static_cast<double>(b));
}
