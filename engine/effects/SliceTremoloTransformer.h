#pragma once
// Modulates the level of a slice by a wave that fits whole cycles into the
// slice, optionally shifting the left channel's wave against the right's.
#include "Curves.h"
#include "SliceTransformer.h"

#include <vector>

class SliceTremoloTransformer : public SliceTransformer<double> {
public:
    // The wave choice of the settings page (0 to 4); the effect reads only wave.
    int waveType = 0;
    // 0 leaves the level alone, 1 swings it fully along the wave.
    double depth = 0.0;
    // Wave cycles per channel length.
    unsigned periods = 1;
    // The pan choice of the settings page (0 to 3); the effect reads only leftPhase.
    int stereoMode = 0;
    LfoFunction wave = lfoSineSquared;
    // Phase of the left channel's wave in cycles (the right one starts at 0).
    double leftPhase = 0.0;
    int channels = 2;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    void transformChannel(std::vector<double>& x, bool isLeft) const;
};
