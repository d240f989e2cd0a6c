#pragma once
// Holds the mean of each block of samples for the whole block, like a lower
// sample rate; the last block of the slice is dropped.
#include "SliceTransformer.h"

#include <vector>

class SliceDownSampleTransformer : public SliceTransformer<double> {
public:
    // The choice of the settings page (0 to 5); the effect reads only blockSize.
    int type = 0;
    // Samples per block: type 0 to 5 gives 1, 2, 4, 8, 16 or 32.
    unsigned blockSize = 1;
    int channels = 2;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    // A channel shorter than one block, or a block size of 0, leaves it unchanged.
    void transformChannel(std::vector<double>& x) const;
};
