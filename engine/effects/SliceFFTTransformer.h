#pragma once
// Spectral mask filter: low pass, high pass, band pass or band stop over a
// whole channel in one FFT. A mono loop passes through unchanged.
#include "Curves.h"
#include "SliceTransformer.h"

#include <memory>
#include <vector>

class RealFFT;

class SliceFFTTransformer : public SliceTransformer<double> {
public:
    // 0 low pass, 1 high pass, 2 band pass, 3 band stop.
    int type;
    FilterCurve curve;
    // Mask parameters as fractions of the sample rate.
    double lowEdge;
    double lowSlope;
    double highEdge;
    double highSlope;
    // 1 makes the effect do nothing; also handed to the closing gate.
    int channels;

    SliceFFTTransformer(int type, double lowEdge, double lowSlope, double highEdge, double highSlope, int channels);

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    // An empty channel is left unchanged.
    void transformChannel(std::vector<double>& x) const;

    // highPassCurve for 1, bandPassCurve for 2, bandStopCurve for 3, else lowPassCurve.
    static FilterCurve curveFor(int type);

    // The low pass that the clip and distortion passes run before shaping.
    // Channel count 2 on purpose: the filter then works on a mono loop too.
    static void lowPass(std::vector<double>* left, std::vector<double>* right, double highEdge, double highSlope);
    // That low pass, for use one channel at a time: transformChannel, then
    // SliceGateTransformer::closeChannel, is what lowPass does to each channel.
    static SliceFFTTransformer lowPassFilter(double highEdge, double highSlope);

private:
    void filter(std::vector<double>& x, std::unique_ptr<RealFFT>& fft) const;
};
