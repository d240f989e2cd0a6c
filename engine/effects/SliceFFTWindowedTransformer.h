#pragma once
// Master filter: a spectral mask applied in overlapping 1024-sample windows,
// moved frame by frame by a sweep and an LFO, with an optional resonant
// boost at the mask's edge, then normalised and clip-staged.
#include "Curves.h"
#include "SliceTransformer.h"

#include <cstddef>
#include <vector>

class RealFFT;

class SliceFFTWindowedTransformer : public SliceTransformer<double> {
public:
    // Mask type, 0 to 3, as for SliceFFTTransformer.
    int curveType;
    // 0 sweep in, 1 sweep out, anything else no sweep.
    int sweepType;
    // 0 to 5 as lfoByIndex, anything else no LFO.
    int lfoType;
    FilterCurve curve;
    // Gain by frame index and last frame index.
    SweepFunction sweep;
    LfoFunction lfo;
    // Mask parameters before modulation, fractions of the sample rate.
    double lowEdge;
    double lowSlope;
    double highEdge;
    double highSlope;
    // Samples per window.
    int windowLength;
    double sweepDepth;
    double lfoDepth;
    // Boost at the mask's edge; 0 means none.
    double resonance;
    // LFO cycles over the channel.
    unsigned lfoPeriods;
    int channels;

    SliceFFTWindowedTransformer(int curveType, int sweepType, int lfoType, double lowEdge, double lowSlope,
                                double highEdge, double highSlope, double sweepDepth, double lfoDepth,
                                double resonance, unsigned lfoPeriods, int channels);

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    // Filters any length; a channel of at most half a window comes out silent.
    void transformChannel(std::vector<double>& x) const;

    // sweepIn for 0, sweepOut for 1, else sweepFlat.
    static SweepFunction sweepFor(int sweepType);

private:
    struct Masks;
    struct Channel;
    // Filters channels of one length frame by frame, each frame's mask
    // worked out once for all of them.
    void filterChannels(std::vector<double>* const* xs, std::size_t count) const;
    // The mask of frame k (the last frame being m) into gains, h + 1 values.
    void frameMask(long k, long m, long frames, double* gains, long& resonanceBin) const;
    void filterFrame(Channel& channel, long k, long m, const double* gains, long resonanceBin,
                     const double* fadeInGains, const double* fadeOutGains) const;
};
