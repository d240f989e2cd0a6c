#pragma once
// Spectral compressor: pulls the spectrum values above a threshold towards
// it, then brings the loop back to full scale.
#include "SliceTransformer.h"

#include <vector>

class SliceCompressTransformer : public SliceTransformer<double> {
public:
    // Fraction of the spectrum's peak where the mapped line ends, 0 to 1.
    double cutoff = 1.0;
    // Fraction of the peak taken off the threshold, 0 to 1.
    double range = 0.0;
    int channels = 2;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    // An empty channel, or a spectrum whose mapping would divide by zero or
    // less, is left unchanged.
    void transformChannel(std::vector<double>& x) const;
};
