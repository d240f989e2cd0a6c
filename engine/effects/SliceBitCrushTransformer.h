#pragma once
// Reduces a slice to a few amplitude steps, for a coarse, gritty sound.
#include "SliceTransformer.h"

#include <vector>

class SliceBitCrushTransformer : public SliceTransformer<double> {
public:
    // The choice of the settings page (0 to 3); the effect reads only levels.
    int type = 0;
    // Steps per polarity: type 0 gives 15, 1 gives 63, 2 gives 255, 3 gives 1023.
    double levels = 15.0;
    int channels = 2;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    void transformChannel(std::vector<double>& x) const;
};
