/*
 * Checks RealFFT against a slow direct sum, against signals with known spectra and by round trips.
 * A spectrum of n values holds the real parts of bins 0 to n/2 first, then the imaginary parts of
 * bins 1 to n/2 - 1. Neither direction scales, so forward then inverse gives n times the signal
 * until rescale is called. Each object serves the one length it was built with.
 */
#include "RealFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

const double PI = 3.141592653589793;

// Real and imaginary parts of bin k by the textbook sum.
void directBin(const std::vector<double>& x, int k, double& re, double& im)
{
    const int n = static_cast<int>(x.size());
    re = 0;
    im = 0;
    for (int t = 0; t < n; ++t) {
        const double a = 2 * PI * k * t / n;
        re += x[t] * std::cos(a);
        im -= x[t] * std::sin(a);
    }
}

std::vector<double> noise(int n, unsigned seed)
{
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) {
        // Unsigned overflow wraps by definition, so a seed repeats the same signal. The low bits
        // of such a generator cycle quickly, hence the shift; samples run from -32767 to 32767.
        seed = seed * 1103515245u + 12345u;
        x[i] = static_cast<double>((seed >> 8) % 65535) - 32767.0;
    }
    return x;
}

} // namespace

TEST(RealFFT, LayoutMatchesDirectDftForEveryBin)
{
    for (int n : {2, 4, 8, 64}) {
        const std::vector<double> x = noise(n, 7u + n);
        std::vector<double> f(n);
        RealFFT fft(n);
        fft.forward(f.data(), x.data());
        // With n = 8, slots 0 to 4 are real parts and 5 to 7 the imaginary parts of bins 1 to 3.
        // Bins 0 and h have no imaginary part for real input, so they get no slot; n = 2 has none
        // at all.
        const int h = n / 2;
        for (int k = 0; k <= h; ++k) {
            double re, im;
            directBin(x, k, re, im);
            // The tolerance grows with n * 32767, the largest magnitude a bin can reach.
            EXPECT_NEAR(f[k], re, 1e-6 * n * 32767) << "n " << n << " real of bin " << k;
            // Only the magnitude of the imaginary part is relied on.
            if (k > 0 && k < h) {
                EXPECT_NEAR(std::fabs(f[h + k]), std::fabs(im), 1e-6 * n * 32767) << "n " << n << " imag of bin " << k;
            }
        }
    }
}

TEST(RealFFT, ImpulseHasAFlatSpectrum)
{
    const int n = 16;
    std::vector<double> x(n, 0.0), f(n);
    x[0] = 3.0;
    RealFFT fft(n);
    fft.forward(f.data(), x.data());
    // Only the term at t = 0 is nonzero, and there the cosine is 1 and the sine 0.
    for (int i = 0; i <= n / 2; ++i)
        EXPECT_NEAR(f[i], 3.0, 1e-12) << i;
    for (int i = n / 2 + 1; i < n; ++i)
        EXPECT_NEAR(f[i], 0.0, 1e-12) << i;
}

TEST(RealFFT, CosineAndSineAtBinKLandInTheirSlots)
{
    const int n = 32, k = 5;
    std::vector<double> c(n), s(n), fc(n), fs(n);
    for (int t = 0; t < n; ++t) {
        c[t] = std::cos(2 * PI * k * t / n);
        s[t] = std::sin(2 * PI * k * t / n);
    }
    RealFFT fft(n);
    fft.forward(fc.data(), c.data());
    fft.forward(fs.data(), s.data());
    for (int i = 0; i < n; ++i) {
        // Half of the sum goes to the mirror bin n - k, which is not stored, so the peak is 16
        // rather than 32: slot 5 for the cosine, slot 21 for the sine.
        EXPECT_NEAR(fc[i], i == k ? n / 2.0 : 0.0, 1e-9) << "cosine slot " << i;
        EXPECT_NEAR(std::fabs(fs[i]), i == n / 2 + k ? n / 2.0 : 0.0, 1e-9) << "sine slot " << i;
    }
    // The Nyquist bin of an alternating signal.
    std::vector<double> alt(n), fa(n);
    for (int t = 0; t < n; ++t)
        alt[t] = (t % 2) ? -1.0 : 1.0;
    fft.forward(fa.data(), alt.data());
    // This bin is its own mirror and so collects the full n.
    EXPECT_NEAR(fa[n / 2], n, 1e-9);
    EXPECT_NEAR(fa[0], 0.0, 1e-9);
}

TEST(RealFFT, InverseGivesNTimesTheSignalAndRescaleDividesByN)
{
    for (int n : {2, 8, 1024, 4096}) {
        const std::vector<double> x = noise(n, 99u);
        std::vector<double> f(n), y(n);
        RealFFT fft(n);
        fft.forward(f.data(), x.data());
        const std::vector<double> spectrum = f;
        fft.inverse(f.data(), y.data());
        EXPECT_EQ(f, spectrum) << "inverse must not spoil its input";
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(y[i], n * x[i], 1e-9 * n * 32767) << "n " << n << " sample " << i;
        fft.rescale(y.data());
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(y[i], x[i], 1e-9 * 32767) << "n " << n << " sample " << i;
        // In place both ways.
        std::vector<double> z = x;
        fft.forward(z.data(), z.data());
        // Exact equality: working in place must give the very same bits as separate buffers.
        EXPECT_EQ(z, spectrum);
        fft.inverse(z.data(), z.data());
        fft.rescale(z.data());
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(z[i], x[i], 1e-9 * 32767);
    }
}

TEST(RealFFT, RejectsLengthsThatAreNotPowersOfTwo)
{
    // 1 is refused too, although it is a power of two.
    for (int n : {-4, 0, 1, 3, 6, 1000})
        EXPECT_THROW(RealFFT fft(n), std::invalid_argument) << n;
}

TEST(RealFFT, ThreadsPlanAndTransformAtOnce)
{
    // Every thread plans lengths the others plan too; run under the thread
    // sanitizer this shows the planner is guarded.
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own element without a lock or a
    // reallocation.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int rep = 0; rep < 20; ++rep) {
                // Lengths run from 2 to 16384 and start over after 14 rounds. Thread 0 in round 1
                // and thread 1 in round 0 both use 4.
                const int n = 1 << (1 + (rep + t) % 14);
                const std::vector<double> x = noise(n, 5u + t);
                std::vector<double> y(n);
                // Built anew in each round, so planning can overlap with transforms on other
                // threads.
                RealFFT fft(n);
                fft.forward(y.data(), x.data());
                fft.inverse(y.data(), y.data());
                fft.rescale(y.data());
                for (int i = 0; i < n; ++i)
                    if (std::fabs(y[i] - x[i]) > 1e-6)
                        ++failures[t];
            }
        });
    }
    // The counts may be read only once every thread has ended.
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}
