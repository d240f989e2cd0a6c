#pragma once
// Clip stage: normalises, then in each pass low-passes and softly clips the
// part of the signal above a knee.
#include "SliceTransformer.h"

#include <vector>

class SliceClipTransformer : public SliceTransformer<double> {
public:
    // Level at which the knee ends.
    double ceiling = 31767.0;
    // Width of the soft region below the ceiling.
    double knee = 1000.0;
    double gain = 1.0;
    // Filter and clip passes after the first normalisation.
    unsigned passes = 0;
    // High edge and slope of each pass's low pass.
    double filterEdge = 1.0;
    double filterSlope = 0.0;
    int channels = 2;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    void transformChannel(std::vector<double>& x) const;
};
