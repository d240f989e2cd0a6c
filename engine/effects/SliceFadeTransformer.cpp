/*
 * Multiplies the start or the end of each channel by a logarithmic gain curve, in place.
 */
#include "SliceFadeTransformer.h"

#include "WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

void SliceFadeTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) { transformChannel(x); });
}

void SliceFadeTransformer::transformChannel(std::vector<double>& x) const
{
    const size_t n = x.size();
    const size_t count = std::min(n, static_cast<size_t>(length));
    const double l = static_cast<double>(length);
    const double logBase = std::log10(base);
    // A fade out is the fade in counted back from the last sample.
    for (size_t i = 0; i < count; ++i) {
        // The gain is 0 at i = 0 and would reach 1 at i = length: with base 10 and length 100, i =
        // 50 gives log10(5.5), about 0.74.
        const double gain = std::log10(1.0 + static_cast<double>(i) * (base - 1.0) / l) / logBase;
        x[direction == 1 ? n - 1 - i : i] *= gain;
    }
}
