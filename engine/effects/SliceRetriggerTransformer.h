#pragma once
// Stutters a slice: its opening piece is played several times in a row,
// each repeat crossfaded into the next.
#include "SliceTransformer.h"

#include <vector>

class SliceRetriggerTransformer : public SliceTransformer<double> {
public:
    // How many times the opening piece is played.
    unsigned repeats = 1;
    // Length in samples of the crossfade between repeats.
    int crossfade = 1024;
    // Channel count handed to the closing gate.
    int channels = 2;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    // Too few repeats, or repeats too short for two crossfades, leave the channel unchanged.
    void transformChannel(std::vector<double>& x) const;
};
