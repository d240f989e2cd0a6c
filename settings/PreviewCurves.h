#pragma once
// The sampled curves the notebook's effect previews draw: one value per
// pixel column across a plot of a given width.
#include "Curves.h"

#include <vector>

namespace previews {

// A frequency slider's hertz as a fraction of the sample rate (22050 -> 0.5).
double hzToFraction(int hz);
// A percentage slider's value as a fraction (100 -> 1).
double percent(int value);

// (1 - depth) + wave(cycles * x) * depth for x from 0 below 2 pi.
void modulation(std::vector<double>& out, LfoFunction wave, double depth, double cycles, int width);
// curve(x, lo, sl, hi, sh) for x from 0 below 0.5.
void mask(std::vector<double>& out, FilterCurve curve, double lo, double sl, double hi, double sh,
          int width);
// (1 - depth) + ramp(x, 0.5) * depth for x from 0 below 0.5.
void sweep(std::vector<double>& out, SweepFunction ramp, double depth, int width);

} // namespace previews
