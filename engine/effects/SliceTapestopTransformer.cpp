/*
 * Copies a channel pair by pair and inserts midpoints at ever shorter intervals, stopping when the
 * output has grown to about the input's length.
 */
#include "SliceTapestopTransformer.h"

#include "WorkerPool.h"

#include <cstddef>

void SliceTapestopTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) { transformChannel(x); });
}

void SliceTapestopTransformer::transformChannel(std::vector<double>& x) const
{
    const size_t n = x.size();
    if (n < 2)
        return;
    if (n == 2) {
        x.clear();
        return;
    }
    // The step between insertions falls by one every q input samples, from
    // 28 down to 1; at steps 1 and 2 every pair gets a midpoint.
    const size_t q = (n / 4) / 7;
    std::vector<double> out;
    out.reserve(n + 2);
    double a = x[0];
    double b = x[1];
    size_t m = 0;
    size_t step = 28;
    size_t j = 0;
    size_t k = 0;
    size_t l = 0;
    for (;;) {
        out.push_back(a);
        if (j >= q && step > 1) {
            // Below 28 samples q is 0, so the step falls at every pair.
            --step;
            j = 0;
        }
        if (k >= step) {
            out.push_back((a + b) * 0.5);
            ++l;
            k = 0;
        }
        out.push_back(b);
        m += 2;
        // Going on only below n - 2 keeps x[m + 1] in range.
        if (m >= n - 2)
            break;
        l += 2;
        // Here l equals the output size; a last round adds at most three samples, hence the n + 2
        // reserved.
        if (l >= n)
            break;
        a = x[m];
        b = x[m + 1];
        j += 2;
        k += 2;
    }
    x.swap(out);
}
