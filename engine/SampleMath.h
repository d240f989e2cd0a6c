#pragma once
// Small numeric operations on samples shared by the loop object, the effects
// and the views. Samples are doubles on the 16-bit integer scale.
#include <cstdint>
#include <vector>

class SampleMath {
public:
    // Rounds half away from zero and clamps to -32768..32767; NaN gives 0.
    static int16_t toShort(double x);
    static double toDouble(int16_t v) { return static_cast<double>(v); }
    static double sign(double x);
    // x moved to a multiple of toShort(range / levels), clamped to 16 bits.
    static double quantize(double x, double range, double levels);
    // Smallest power of two greater than n (a power of two gives the next one up).
    static int nextPowerOfTwo(int n);
    static double getPeak(const std::vector<double>* left, const std::vector<double>* right);
    static void deinterleave(const std::vector<double>& in, std::vector<double>& left,
                             std::vector<double>& right);
    static void interleave(const std::vector<double>& left, const std::vector<double>& right,
                           std::vector<double>& out);
};
