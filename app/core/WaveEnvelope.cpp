#include "WaveEnvelope.h"

#include <cmath>

int WaveEnvelope::targetPoints(int cols)
{
    return cols > 0 ? static_cast<int>(28.444444444444443 * cols) : 0;
}

void WaveEnvelope::walk(const std::vector<double>& dataOut, int channels, int channel, size_t frames, size_t step,
                        std::vector<double>& points)
{
    points.clear();
    // The level of a point is taken from the largest magnitude: the same
    // value as the largest level, since the level only grows with it.
    double peak = 0.0;
    size_t next = step;
    const double* sample = dataOut.data() + channel;
    for (size_t frame = 0; frame < frames; ++frame, sample += channels) {
        const double magnitude = std::fabs(*sample);
        if (magnitude > peak)
            peak = magnitude;
        if (frame == next) {
            points.push_back(peak > 32767.0 ? 1.0 : peak / 32767.0);
            peak = 0.0;
            next += step;
        }
    }
}

bool WaveEnvelope::build(const std::vector<double>& dataOut, int channels, int cols, std::vector<double>& left,
                         std::vector<double>& right)
{
    if (channels != 1 && channels != 2)
        return false;
    const size_t target = static_cast<size_t>(targetPoints(cols));
    const size_t n = dataOut.size();
    const size_t frames = n / channels;
    const size_t step = target ? frames / target : 0;
    if (target == 0 || n == 0 || step == 0)
        return false;
    if (channels == 1) {
        // A mono loop leaves out its last frame, keeping the point count the
        // views have always drawn for it.
        walk(dataOut, 1, 0, frames - 1, step, left);
        return true;
    }
    walk(dataOut, 2, 0, frames, step, left);
    walk(dataOut, 2, 1, frames, step, right);
    return true;
}
