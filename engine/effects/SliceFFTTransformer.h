#pragma once
// Spectral mask filter: low pass, high pass, band pass or band stop over a
// whole channel in one FFT. A mono loop passes through unchanged.
#include "Curves.h"
#include "RealFFT.h"
#include "SliceTransformer.h"

#include <algorithm>
#include <vector>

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
    bool allowsConcurrentCalls() const override { return true; }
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

    // The filter over n samples with the copies left to the caller: load(s)
    // writes the n samples into the transform's buffer s, store(s, scale)
    // reads the filtered ones back as s[i] * scale. False, calling neither,
    // when there is nothing to filter. For effects that fold a gain or a
    // shaping into those copies.
    template <typename Load, typename Store>
    bool filterSamples(size_t n, Load load, Store store) const
    {
        // Always padded, and a power of two doubles, so the filter's
        // wrap-around falls into the padding.
        const int size = RealFFT::paddedLength(n);
        if (size == 0)
            return false;
        PooledFFT fft(size);
        double* s = fft->signal();
        load(s);
        std::fill(s + n, s + size, 0.0);
        fft->forwardBuffers();
        applyMask(*fft);
        fft->inverseBuffers();
        store(static_cast<const double*>(s), 1.0 / size);
        return true;
    }

private:
    void applyMask(RealFFT& fft) const;
    void filter(std::vector<double>& x) const;
};
