#pragma once
// The gains of a filter mask over the bins of one FFT length, kept for reuse:
// one mask serves both channels, every pass of a distortion, the slices of
// one length, and the next render with the same settings.
#include "Curves.h"

#include <memory>
#include <vector>

class SpectralMask {
public:
    using Gains = std::vector<double>;

    // g[i] = curve(i / size, ...) for the bins i = 0 .. size/2 - 1, and
    // g[size/2] = curve(0.5, ...), the gain of the Nyquist bin. size is a
    // power of two of at least 2.
    static std::shared_ptr<const Gains> forLength(FilterCurve curve, double lowEdge, double lowSlope,
                                                  double highEdge, double highSlope, int size);
};
