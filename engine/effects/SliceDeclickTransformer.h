#pragma once
// Gentle de-clicker: shrinks sudden spikes and steps, leaving steady sound
// alone (rendered by Csound).
#include "SliceTransformer.h"

#include <cstdint>

class SliceDeclickTransformer : public SliceTransformer<double> {
public:
    int32_t channels = 2;

    // Leaves a mono loop unchanged.
    void transform(std::vector<double>* left, std::vector<double>* right) override;
};
