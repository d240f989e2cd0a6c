/*
 * Computes the weights that shape sound: fades between two points, filter masks over a frequency
 * axis, ramps over a length and periodic waveforms. fadeOut is the base of most of them: fadeIn is
 * its complement, and the band stop mask, the sweeps and the edges of several waveforms are built
 * from these two. lfoByIndex turns a number into one of the waveforms. The only state kept between
 * calls is the last random draw, held per thread.
 */
#include "Curves.h"

#include "SampleMath.h"

#include <cmath>
#include <cstdint>

using namespace curves;

namespace {

// e^-y for the mask slopes. Past y = 750 the exact value lies below half the
// smallest subnormal double, so it rounds to 0, which is what std::exp gives
// there too, only after a slow underflow path.
double gaussianTail(double y)
{
    return y > 750.0 ? 0.0 : std::exp(-y);
}

} // namespace

double fadeOut(double x, double start, double end)
{
    if (x <= start)
        return 1.0;
    if (x >= end)
        return 0.0;
    // Halfway the weight is 1 - 0.25 = 0.75, and fadeIn gives 0.25 there. Equal start and end
    // never get here, so the division is by a nonzero width.
    const double t = (x - start) / (end - start);
    return 1.0 - t * t;
}

double fadeIn(double x, double start, double end)
{
    return 1.0 - fadeOut(x, start, end);
}

double fadeOutConvex(double x, double start, double end)
{
    if (x <= start)
        return 1.0;
    if (x >= end)
        return 0.0;
    const double t = (x - start) / (end - start);
    // This equals (1 - t) squared, so halfway it gives 0.25 and it reaches 0 with a flat slope.
    return 2.0 * (1.0 - t) - (1.0 - t * t);
}

double lowPassCurve(double x, double, double, double hi, double sh)
{
    if (x <= hi)
        return 1.0;
    // The distance past the edge is counted in slope widths: one width out gives e^-1, about 0.37.
    const double d = (x - hi) / sh;
    return gaussianTail(d * d);
}

double highPassCurve(double x, double lo, double sl, double, double)
{
    if (x >= lo)
        return 1.0;
    const double d = (lo - x) / sl;
    return gaussianTail(d * d);
}

double bandPassCurve(double x, double lo, double sl, double hi, double sh)
{
    if (lo <= x && x <= hi)
        return 1.0;
    if (x > hi) {
        const double d = (x - hi) / sh;
        return gaussianTail(d * d);
    }
    if (x < lo) {
        const double d = (lo - x) / sl;
        return gaussianTail(d * d);
    }
    // Reached only when a comparison involves NaN.
    return 1.0;
}

// The slopes lie inside the band. With lo 100, hi 200 and both slopes 10, the mask falls from 100
// to 110, is 0 up to 190 and rises again to 200.
double bandStopCurve(double x, double lo, double sl, double hi, double sh)
{
    if (x < lo)
        return 1.0;
    if (x > hi)
        return 1.0;
    if (lo <= x && x <= lo + sl)
        return fadeOutConvex(x, lo, lo + sl);
    if (lo + sl < x && x < hi - sh)
        return 0.0;
    if (hi - sh <= x && x <= hi)
        return fadeIn(x, hi - sh, hi);
    return 1.0;
}

double sweepIn(double x, double length)
{
    if (length == 0)
        return 1.0;
    if (x > length)
        return 1.0;
    return fadeIn(x, 0.0, length);
}

double sweepOut(double x, double length)
{
    // The mirror of sweepIn: 1 at x = 0 and 0 at x = length. A zero length gives 1 throughout.
    return sweepIn(length - x, length);
}

double sweepFlat(double, double)
{
    return 1.0;
}

double lfoFlat(double)
{
    return 1.0;
}

double lfoSineSquared(double x)
{
    const double s = std::sin(x);
    return s * s;
}

double lfoSine(double x)
{
    return 0.5 * std::sin(x) + 0.5;
}

double lfoSawtooth(double x)
{
    const double a = (x + PI) / TWO_PI;
    // y is the position within the period, from 0 up to just under 1: x = 0 gives 0 and x = PI
    // gives 0.5. The last 5 percent is faded so the drop back to 0 is not a click.
    const double y = a - std::floor(a + 0.5) + 0.5;
    if (y <= 0.95)
        return y;
    return y * fadeOut(y, 0.95, 1.0);
}

double lfoSquare(double x)
{
    if (!(SampleMath::sign(std::sin(x)) > 0))
        return 0.0;
    // How far x lies through its half period, 0 to 1; the first and last 5 percent become ramps
    // instead of jumps.
    const double d = x / PI - std::floor(x / PI);
    if (d <= 0.05)
        return fadeIn(d, 0.0, 0.05);
    if (d <= 0.95)
        return 1.0;
    return fadeOut(d, 0.95, 1.0);
}

double softTriangle(double u)
{
    const double a = 1.0 - std::fabs(u);
    if (a < 0)
        return 0.0;
    if (a > PI_40)
        return a;
    // Near the foot the line is bent to meet 0 with a flat slope.
    return a * fadeIn(a, 0.0, PI_40);
}

double lfoTriangle(double x)
{
    double a = std::fabs(x);
    // Folds x into one period of PI, with the peak at HALF_PI. The number of steps grows with x.
    while (a > PI)
        a -= PI;
    const double u = (a - HALF_PI) / HALF_PI;
    return softTriangle(u);
}

int glibcFirstRand(unsigned int seed)
{
    // glibc's TYPE_3 additive feedback generator: 31 words of state seeded
    // by a Lehmer sequence, 310 outputs discarded, then one drawn.
    if (seed == 0)
        seed = 1;
    int32_t r[34 + 310 + 1];
    r[0] = static_cast<int32_t>(seed);
    int32_t word = static_cast<int32_t>(seed);
    for (int i = 1; i < 31; ++i) {
        const long hi = word / 127773;
        const long lo = word % 127773;
        // Gives 16807 * word modulo 2147483647 without a product that overflows 32 bits; a seed of
        // 1 makes the next word 16807.
        long w = 16807 * lo - 2836 * hi;
        if (w < 0)
            w += 2147483647;
        word = static_cast<int32_t>(w);
        r[i] = word;
    }
    for (int i = 31; i < 34; ++i)
        r[i] = r[i - 31];
    // The sums must wrap, so they are made unsigned: signed overflow is undefined.
    for (int i = 34; i <= 344; ++i)
        r[i] = static_cast<int32_t>(static_cast<uint32_t>(r[i - 31]) + static_cast<uint32_t>(r[i - 3]));
    return static_cast<int>(static_cast<uint32_t>(r[344]) >> 1);
}

double lfoSampleAndHold(double x)
{
    // Effects call this for every sample of a quarter period with the same
    // seed; remember the last one drawn on this thread.
    thread_local bool haveLast = false;
    thread_local unsigned int lastSeed = 0;
    thread_local int lastValue = 0;
    // x from 0 up to HALF_PI gives seed 1, whose draw 1804289383 ends in 3, so the result is 0.4.
    // The quarter period before 0 gives seed 0, which draws the same value.
    const unsigned int seed = static_cast<unsigned int>(static_cast<int>(std::floor(x / HALF_PI) + 1.0));
    if (!haveLast || seed != lastSeed) {
        lastValue = glibcFirstRand(seed);
        lastSeed = seed;
        haveLast = true;
    }
    return 0.1 * ((lastValue % 10) + 1);
}

LfoFunction lfoByIndex(int index)
{
    switch (index) {
    case 0: return lfoSineSquared;
    case 1: return lfoSine;
    case 2: return lfoSawtooth;
    case 3: return lfoSquare;
    case 4: return lfoTriangle;
    case 5: return lfoSampleAndHold;
    default: return lfoFlat;
    }
}
