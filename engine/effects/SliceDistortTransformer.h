#pragma once
// Distortion: drive into a cubic soft clip after a spectral low pass,
// repeated a number of times.
#include "SliceTransformer.h"

#include <vector>

class SliceDistortTransformer : public SliceTransformer<double> {
public:
    // Input gain, 0 to 3.
    double drive = 1.0;
    // Output gain, 0 to 5.
    double postGain = 1.0;
    // Clipping level T on the 16-bit scale, 0 to 32767.
    double threshold = 32767.0;
    // How many times the whole distortion runs; 0 leaves the audio alone.
    unsigned passes = 0;
    // High edge and slope of each pass's low pass.
    double filterEdge = 0.5;
    double filterSlope = 0.0;
    int channels = 2;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    void transformChannel(std::vector<double>& x) const;

private:
    // The shaping of transformChannel; returns the largest magnitude it leaves.
    double shape(std::vector<double>& x) const;
};
