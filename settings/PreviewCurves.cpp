#include "PreviewCurves.h"

namespace previews {
namespace {

constexpr double NYQUIST = 0.5;

// Steps x from 0 by limit / width, accumulating, while x stays below the
// limit: width points, or one more when the sum falls just short. A width
// below 1 gives no points rather than a step that never reaches the limit.
template <class F>
void sample(std::vector<double>& out, double limit, int width, F value)
{
    out.clear();
    if (width < 1)
        return;
    const double step = limit / width;
    double x = 0.0;
    do {
        out.push_back(value(x));
        x += step;
    } while (x < limit);
}

} // namespace

double hzToFraction(int hz)
{
    return hz * 0.5 / 22050.0;
}

double percent(int value)
{
    return value * 0.01;
}

void modulation(std::vector<double>& out, LfoFunction wave, double depth, double cycles, int width)
{
    sample(out, curves::TWO_PI, width,
           [&](double x) { return (1.0 - depth) + wave(cycles * x) * depth; });
}

void mask(std::vector<double>& out, FilterCurve curve, double lo, double sl, double hi, double sh,
          int width)
{
    sample(out, NYQUIST, width, [&](double x) { return curve(x, lo, sl, hi, sh); });
}

void sweep(std::vector<double>& out, SweepFunction ramp, double depth, int width)
{
    sample(out, NYQUIST, width,
           [&](double x) { return (1.0 - depth) + ramp(x, NYQUIST) * depth; });
}

} // namespace previews
