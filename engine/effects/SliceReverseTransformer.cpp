/*
 * Reverses each channel in place, so applying it twice restores the slice exactly.
 */
#include "SliceReverseTransformer.h"

#include "WorkerPool.h"

#include <algorithm>

void SliceReverseTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(left, right, [](std::vector<double>& x, size_t) { std::reverse(x.begin(), x.end()); });
}
