#pragma once
// Scales both channels by one factor so that their common peak reaches a
// given fraction of full scale; the balance between them stays as it was.
#include "SliceTransformer.h"

#include <vector>

class SliceNormalizeTransformer : public SliceTransformer<double> {
public:
    // The peak to reach, as a fraction of 32767, 0 to 1.
    double level = 1.0;
    int channels = 2;

    // A level outside 0 to 1 is brought to the nearer end of that range.
    SliceNormalizeTransformer(double level, int channels);
    void transform(std::vector<double>* left, std::vector<double>* right) override;
};
