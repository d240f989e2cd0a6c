#include "SliceRetriggerTransformer.h"

#include "Curves.h"
#include "SliceGateTransformer.h"
#include "WorkerPool.h"

#include <cstddef>

void SliceRetriggerTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) { transformChannel(x); });
    SliceGateTransformer::closeChannels(left, right, channels, 128);
}

void SliceRetriggerTransformer::transformChannel(std::vector<double>& x) const
{
    const size_t r = repeats;
    if (r <= 1 || crossfade < 0)
        return;
    const size_t c = static_cast<size_t>(crossfade);
    const size_t s = x.size() / r;
    if (s <= 2 * c)
        return;
    // The source is the first s + c samples, which lie inside x since r >= 2.
    const std::vector<double>& src = x;
    std::vector<double> out(s * r, 0.0);
    const double cd = static_cast<double>(c);
    const double sd = static_cast<double>(s);
    for (size_t j = 0; j < r; ++j) {
        double* o = out.data() + j * s;
        for (size_t t = 0; t < c; ++t)
            o[t] += (j == 0 ? 1.0 : fadeIn(static_cast<double>(t), 0.0, cd)) * src[t];
        for (size_t t = c; t < s; ++t)
            o[t] += src[t];
        // The tail runs on past the piece and lies over the next repeat's head.
        if (j + 1 < r) {
            for (size_t t = s; t < s + c; ++t)
                o[t] += fadeOut(static_cast<double>(t), sd, sd + cd) * src[t];
        }
    }
    x.swap(out);
}
