#pragma once
// Raises the pitch by dropping samples, or lowers it by inserting midpoints,
// following a fixed keep/drop pattern for each number of semitones.
#include "SliceTransformer.h"

#include <utility>
#include <vector>

// Flag bytes (1 keeps the sample, 0 acts on it) and their count.
using PitchPattern = std::pair<const unsigned char*, unsigned>;

class SlicePitchTransformer : public SliceTransformer<double> {
public:
    // The 13 patterns, indexed by the absolute number of semitones.
    std::vector<PitchPattern> patterns;
    // -12 to 12: positive raises the pitch and shortens, negative lowers and lengthens.
    int semitones = 0;
    int channels = 2;

    SlicePitchTransformer(int semitones, int channels);
    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    // A channel of fewer than two samples is left unchanged, with a message on
    // standard error. More than 12 semitones either way throws std::out_of_range.
    void transformChannel(std::vector<double>& x) const;
};
