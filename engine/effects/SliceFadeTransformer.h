#pragma once
// Fades a slice in from silence at its start, or out to silence at its end,
// along a logarithmic curve.
#include "SliceTransformer.h"

#include <vector>

class SliceFadeTransformer : public SliceTransformer<double> {
public:
    // Fade length in samples; samples past it keep their level.
    unsigned length = 0;
    int channels = 2;
    // 0 fades in, 1 fades out.
    int direction = 0;
    // The curve choice of the settings page; the effect reads only base.
    int type = 0;
    // Base of the logarithmic curve: type 0 gives 10, 1 gives 5, 2 gives 3, 3 gives 1.5.
    double base = 10.0;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    void transformChannel(std::vector<double>& x) const;
};
