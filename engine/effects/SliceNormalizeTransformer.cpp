/*
 * Measures the common peak of both channels and multiplies every sample by one factor.
 * limitToFullScale takes the same path at level 1, but only once the peak has passed 32767.
 */
#include "SliceNormalizeTransformer.h"

#include "SampleMath.h"
#include "WorkerPool.h"

// A NaN level fails the first test and becomes 0.
SliceNormalizeTransformer::SliceNormalizeTransformer(double level, int channels)
    : level(level >= 0.0 ? (level <= 1.0 ? level : 1.0) : 0.0), channels(channels)
{
}

double SliceNormalizeTransformer::commonPeak(std::vector<double>* left, std::vector<double>* right)
{
    // The larger of the two channels' own, each found on its own thread.
    double peaks[2] = {0.0, 0.0};
    // Each channel writes its own element of peaks, so the two calls need no lock.
    forEachChannel(left, right,
                   [&peaks](std::vector<double>& x, size_t channel) { peaks[channel] = SampleMath::getPeak(&x, nullptr); });
    return peaks[1] > peaks[0] ? peaks[1] : peaks[0];
}

void SliceNormalizeTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    const double peak = commonPeak(left, right);
    // Silence stays silence.
    if (peak == 0.0)
        return;
    // With level 0.5 and a peak of 8000 the factor is 16383.5 / 8000, about 2.05.
    const double factor = level * 32767.0 / peak;
    forEachChannel(left, right, [factor](std::vector<double>& x, size_t) {
        for (double& v : x)
            v *= factor;
    });
}

void SliceNormalizeTransformer::limitToFullScale(std::vector<double>* left, std::vector<double>* right, int channels)
{
    if (commonPeak(left, right) > 32767.0) {
        SliceNormalizeTransformer normalize(1.0, channels);
        normalize.transform(left, right);
    }
}
