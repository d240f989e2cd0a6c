#pragma once
// Fade weights, spectral filter masks, sweep ramps and LFO waveforms. Pure
// functions of doubles, stored by effects and previews as function pointers.

using FadeFunction = double (*)(double x, double start, double end);
using FilterCurve = double (*)(double x, double lowEdge, double lowSlope, double highEdge, double highSlope);
using SweepFunction = double (*)(double x, double length);
using LfoFunction = double (*)(double x);

namespace curves {
constexpr double PI = 3.141592653589793;
constexpr double HALF_PI = 1.5707963267948966;
constexpr double TWO_PI = 6.283185307179586;
constexpr double PI_40 = 0.07853981633974483;
} // namespace curves

double fadeOut(double x, double start, double end);
double fadeIn(double x, double start, double end);
double fadeOutConvex(double x, double start, double end);

double lowPassCurve(double x, double lo, double sl, double hi, double sh);
double highPassCurve(double x, double lo, double sl, double hi, double sh);
double bandPassCurve(double x, double lo, double sl, double hi, double sh);
double bandStopCurve(double x, double lo, double sl, double hi, double sh);

double sweepIn(double x, double length);
double sweepOut(double x, double length);
double sweepFlat(double x, double length);

double lfoFlat(double x);
double lfoSineSquared(double x);
double lfoSine(double x);
double lfoSawtooth(double x);
double lfoSquare(double x);
double lfoTriangle(double x);
double softTriangle(double u);
// Steps through 0.1 .. 1.0, one value per quarter period. Draws from a
// generator of its own that yields what srand(seed); rand() yields with
// glibc, so the worker and the GUI never disturb each other's sequence.
double lfoSampleAndHold(double x);

// The first rand() value after srand(seed), as glibc computes it.
int glibcFirstRand(unsigned int seed);

// Index order wherever a shape is chosen by number: 0 sine squared, 1 sine,
// 2 sawtooth, 3 square, 4 triangle, 5 sample and hold, anything else flat.
LfoFunction lfoByIndex(int index);
