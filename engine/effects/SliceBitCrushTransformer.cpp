/*
 * Quantizes every sample on its own against a full scale of 32767, keeping no state between
 * samples or channels.
 */
#include "SliceBitCrushTransformer.h"

#include "SampleMath.h"
#include "WorkerPool.h"

void SliceBitCrushTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) { transformChannel(x); });
}

void SliceBitCrushTransformer::transformChannel(std::vector<double>& x) const
{
    for (double& v : x)
        v = SampleMath::quantize(v, 32767.0, levels);
}
