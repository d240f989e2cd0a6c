#pragma once
// Stretches or squeezes the whole loop towards the length of a number of
// beats at a chosen tempo, by inserting midpoints or dropping samples evenly.
#include "SliceTransformer.h"

#include <vector>

class SliceBpmTransformer : public SliceTransformer<double> {
public:
    // Length of the loop in beats.
    int beats = 4;
    // Target tempo in beats per minute.
    int bpm = 120;
    // Channel count handed to the closing gate.
    int channels = 2;
    // Wanted length of each channel in samples; see lengthOfBeats.
    unsigned targetLength = 0;

    // The length of `beats` beats at `bpm` at 44100 samples per second,
    // whatever the loop's own rate: (2646000 / bpm) × beats in double
    // arithmetic, truncated. 0 when bpm or beats is not positive.
    static unsigned lengthOfBeats(int beats, int bpm);

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    // Brings the channel towards targetLength; a channel of 0 or 1 samples is left unchanged.
    void matchLength(std::vector<double>& x) const;
    // Drops every sample whose index is a multiple of k (index 0 included).
    static void squeeze(std::vector<double>& x, unsigned k);
    // Inserts a midpoint after every sample whose index is a multiple of k,
    // except the last sample.
    static void stretch(std::vector<double>& x, unsigned k);
};
