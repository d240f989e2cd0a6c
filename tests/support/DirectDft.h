#pragma once
// Textbook DFT of a real signal, slow and obvious, as a reference for the
// spectral effects. Bin k = re[k] + i·im[k], for k = 0 .. N/2.
#include <cmath>
#include <vector>

namespace directdft {

struct Spectrum {
    int n = 0;
    std::vector<double> re, im;
};

// Spectrum of x padded with zeros to n samples.
inline Spectrum forward(const std::vector<double>& x, int n)
{
    Spectrum s;
    s.n = n;
    s.re.assign(n / 2 + 1, 0.0);
    s.im.assign(n / 2 + 1, 0.0);
    std::vector<double> c(n), sn(n);
    for (int t = 0; t < n; ++t) {
        c[t] = std::cos(2 * M_PI * t / n);
        sn[t] = std::sin(2 * M_PI * t / n);
    }
    for (int k = 0; k <= n / 2; ++k) {
        long idx = 0;
        for (size_t t = 0; t < x.size() && static_cast<int>(t) < n; ++t) {
            s.re[k] += x[t] * c[idx];
            s.im[k] -= x[t] * sn[idx];
            idx = (idx + k) % n;
        }
    }
    return s;
}

// The n real samples whose spectrum is s (normalised: inverse of forward).
inline std::vector<double> inverse(const Spectrum& s)
{
    const int n = s.n;
    std::vector<double> c(n), sn(n), x(n, 0.0);
    for (int t = 0; t < n; ++t) {
        c[t] = std::cos(2 * M_PI * t / n);
        sn[t] = std::sin(2 * M_PI * t / n);
    }
    for (int t = 0; t < n; ++t) {
        double v = s.re[0] + s.re[n / 2] * ((t % 2) ? -1.0 : 1.0);
        long idx = 0;
        for (int k = 1; k < n / 2; ++k) {
            idx = (idx + t) % n;
            v += 2.0 * (s.re[k] * c[idx] - s.im[k] * sn[idx]);
        }
        x[t] = v / n;
    }
    return x;
}

// Deterministic noise on the 16-bit scale.
inline std::vector<double> noise(int n, unsigned seed, double amplitude = 10000.0)
{
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        x[i] = amplitude * (static_cast<double>(seed >> 8) / 8388608.0 - 1.0);
    }
    return x;
}

} // namespace directdft
