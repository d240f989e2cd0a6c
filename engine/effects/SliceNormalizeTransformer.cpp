#include "SliceNormalizeTransformer.h"

#include "SampleMath.h"

SliceNormalizeTransformer::SliceNormalizeTransformer(double level, int channels)
    : level(level >= 0.0 ? (level <= 1.0 ? level : 1.0) : 0.0), channels(channels)
{
}

void SliceNormalizeTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    const double peak = SampleMath::getPeak(left, right);
    // Silence stays silence.
    if (peak == 0.0)
        return;
    const double factor = level * 32767.0 / peak;
    for (std::vector<double>* ch : {left, right}) {
        if (!ch)
            continue;
        for (double& v : *ch)
            v *= factor;
    }
}

void SliceNormalizeTransformer::limitToFullScale(std::vector<double>* left, std::vector<double>* right, int channels)
{
    if (SampleMath::getPeak(left, right) > 32767.0) {
        SliceNormalizeTransformer normalize(1.0, channels);
        normalize.transform(left, right);
    }
}
