/*
 * Replaces each block by its mean and shortens the channel to the blocks kept.
 */
#include "SliceDownSampleTransformer.h"

#include "WorkerPool.h"

#include <cstddef>

void SliceDownSampleTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) { transformChannel(x); });
}

void SliceDownSampleTransformer::transformChannel(std::vector<double>& x) const
{
    const size_t b = blockSize;
    const size_t n = x.size();
    if (b == 0 || b > n)
        return;
    // With b = 4, 10 samples give blocks at 0 and 4, so 8 remain; 8 samples give one block, so 4
    // remain.
    std::vector<double> out;
    out.reserve(n);
    // The last block, complete or not, is always dropped.
    for (size_t start = 0; start + b < n; start += b) {
        double sum = 0.0;
        for (size_t i = start; i < start + b; ++i)
            sum += x[i];
        out.insert(out.end(), b, sum / static_cast<double>(b));
    }
    x.swap(out);
}
