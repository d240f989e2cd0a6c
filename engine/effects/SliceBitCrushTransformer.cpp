#include "SliceBitCrushTransformer.h"

#include "SampleMath.h"

void SliceBitCrushTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    if (left)
        transformChannel(*left);
    if (right)
        transformChannel(*right);
}

void SliceBitCrushTransformer::transformChannel(std::vector<double>& x) const
{
    for (double& v : x)
        v = SampleMath::quantize(v, 32767.0, levels);
}
