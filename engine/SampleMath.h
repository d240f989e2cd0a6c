#pragma once
// Small numeric operations on samples shared by the loop object, the effects
// and the views. Samples are doubles on the 16-bit integer scale.
#include <cmath>
#include <cstdint>
#include <vector>

class SampleMath {
public:
    // Rounds half away from zero and clamps to -32768..32767; NaN gives 0.
    // Inline: the bit crusher calls it twice for every sample.
    static int16_t toShort(double x)
    {
        if (std::isnan(x))
            return 0;
        if (x <= -32768.5)
            return -32768;
        if (x >= 32767.5)
            return 32767;
        return static_cast<int16_t>(x >= 0 ? x + 0.5 : x - 0.5);
    }
    static double toDouble(int16_t v) { return static_cast<double>(v); }
    static double sign(double x);
    // x moved to a multiple of toShort(range / levels), clamped to 16 bits.
    static double quantize(double x, double range, double levels)
    {
        const int step = toShort(range / levels);
        const int q = toShort(x * (levels / range));
        // In-range inputs always fit; an earlier effect can push a sample past
        // full scale, and wrapping would turn it into a loud click.
        return static_cast<double>(toShort(static_cast<double>(step) * q));
    }
    // Smallest power of two greater than n (a power of two gives the next one up).
    static int nextPowerOfTwo(int n);
    static double getPeak(const std::vector<double>* left, const std::vector<double>* right);
    static void deinterleave(const std::vector<double>& in, std::vector<double>& left,
                             std::vector<double>& right);
    static void interleave(const std::vector<double>& left, const std::vector<double>& right,
                           std::vector<double>& out);
};
