/*
 * Declares a slice effect that keeps nothing between calls, so slices may come in any order.
 */
#pragma once
// Plays a slice backwards.
#include "SliceTransformer.h"

#include <vector>

class SliceReverseTransformer : public SliceTransformer<double> {
public:
    int channels = 2;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
};
