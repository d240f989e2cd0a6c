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
    bool allowsConcurrentCalls() const override { return true; }

    // SampleMath::getPeak of both channels.
    static double commonPeak(std::vector<double>* left, std::vector<double>* right);

    // Brings both channels back to full scale when their common peak has gone
    // past 32767; leaves them as they are otherwise.
    static void limitToFullScale(std::vector<double>* left, std::vector<double>* right, int channels);
};
