#pragma once
// Slows a slice down progressively, as a tape machine coming to a stop, by
// inserting ever more midpoints between samples.
#include "SliceTransformer.h"

#include <vector>

class SliceTapestopTransformer : public SliceTransformer<double> {
public:
    int channels = 2;

    ~SliceTapestopTransformer() override {}
    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    // A channel of 2 samples comes out empty; one of 0 or 1 samples is left unchanged.
    void transformChannel(std::vector<double>& x) const;
};
