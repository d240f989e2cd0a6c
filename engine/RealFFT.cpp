#include "RealFFT.h"

#include "SampleMath.h"

#include <fftw3.h>

#include <algorithm>
#include <list>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct PlanPair {
    fftw_plan forward;
    fftw_plan inverse;
};

// FFTW's planner is not thread-safe, while executing a finished plan on new
// arrays is. Plans live for the whole process: they are few (one pair per
// length) and destroying them at exit could race a late transform, so the
// cache is never destroyed either.
PlanPair plansFor(int n)
{
    static std::mutex lock;
    static std::map<int, PlanPair>* cache = new std::map<int, PlanPair>();
    std::lock_guard<std::mutex> guard(lock);
    auto found = cache->find(n);
    if (found != cache->end())
        return found->second;
    // Any fftw_malloc buffer has the alignment these planning buffers have,
    // which is what the new-array execute calls require.
    // The complex-output plans are used rather than FFTW's half-complex
    // ones, which compute the same transform three to four times slower.
    double* a = static_cast<double*>(fftw_malloc(sizeof(double) * n));
    fftw_complex* b = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * (n / 2 + 1)));
    if (!a || !b) {
        fftw_free(a);
        fftw_free(b);
        throw std::bad_alloc();
    }
    PlanPair plans;
    plans.forward = fftw_plan_dft_r2c_1d(n, a, b, FFTW_ESTIMATE);
    plans.inverse = fftw_plan_dft_c2r_1d(n, b, a, FFTW_ESTIMATE);
    fftw_free(a);
    fftw_free(b);
    if (!plans.forward || !plans.inverse)
        throw std::runtime_error("RealFFT: no plan for length " + std::to_string(n));
    cache->emplace(n, plans);
    return plans;
}

} // namespace

bool RealFFT::isValidLength(int length)
{
    return length >= 2 && (length & (length - 1)) == 0;
}

int RealFFT::paddedLength(std::size_t n)
{
    if (n == 0 || n > (1u << 29))
        return 0;
    const int size = SampleMath::nextPowerOfTwo(static_cast<int>(n));
    if (!isValidLength(size) || static_cast<std::size_t>(size) < n)
        return 0;
    return size;
}

RealFFT::RealFFT(int length) : n_(length), in_(nullptr), out_(nullptr)
{
    if (!isValidLength(length))
        throw std::invalid_argument("RealFFT: length " + std::to_string(length) + " is not a power of two of at least 2");
    const PlanPair plans = plansFor(length);
    forwardPlan_ = plans.forward;
    inversePlan_ = plans.inverse;
    in_ = static_cast<double*>(fftw_malloc(sizeof(double) * n_));
    // out_ holds the N/2 + 1 complex bins of the transform.
    out_ = static_cast<double*>(fftw_malloc(sizeof(fftw_complex) * (n_ / 2 + 1)));
    if (!in_ || !out_) {
        fftw_free(in_);
        fftw_free(out_);
        throw std::bad_alloc();
    }
}

RealFFT::~RealFFT()
{
    fftw_free(in_);
    fftw_free(out_);
}

void RealFFT::forwardBuffers()
{
    fftw_execute_dft_r2c(static_cast<fftw_plan>(forwardPlan_), in_, reinterpret_cast<fftw_complex*>(out_));
}

void RealFFT::inverseBuffers()
{
    // The complex to real plan overwrites its input, which is ours to spoil.
    fftw_execute_dft_c2r(static_cast<fftw_plan>(inversePlan_), reinterpret_cast<fftw_complex*>(out_), in_);
}

void RealFFT::forward(double* f, const double* x)
{
    std::copy(x, x + n_, in_);
    forwardBuffers();
    const fftw_complex* bins = reinterpret_cast<const fftw_complex*>(out_);
    // Real parts of bins 0..N/2 first, then the imaginary parts of bins
    // 1..N/2-1 (those of bins 0 and N/2 are zero for a real signal).
    const int h = n_ / 2;
    for (int i = 0; i <= h; ++i)
        f[i] = bins[i][0];
    for (int i = 1; i < h; ++i)
        f[h + i] = bins[i][1];
}

void RealFFT::inverse(const double* f, double* x)
{
    const int h = n_ / 2;
    fftw_complex* bins = reinterpret_cast<fftw_complex*>(out_);
    bins[0][0] = f[0];
    bins[0][1] = 0.0;
    for (int i = 1; i < h; ++i) {
        bins[i][0] = f[i];
        bins[i][1] = f[h + i];
    }
    bins[h][0] = f[h];
    bins[h][1] = 0.0;
    inverseBuffers();
    std::copy(in_, in_ + n_, x);
}

namespace {

size_t bytesOf(const RealFFT& fft)
{
    return sizeof(double) * static_cast<size_t>(fft.length()) + sizeof(fftw_complex) * (fft.length() / 2 + 1);
}

// Idle transforms, most recently returned first. Never destroyed: a late
// lease may end while the program exits.
struct IdleStock {
    std::mutex lock;
    std::list<RealFFT*> idle;
    size_t bytes = 0;
};

IdleStock& stock()
{
    static IdleStock* s = new IdleStock;
    return *s;
}

// What the stock may hold between renders, which trim it further: enough
// for the transforms of a loop of a few minutes.
constexpr size_t kMaxIdleBytes = size_t(256) << 20;

void trimLocked(IdleStock& s, size_t bytes, std::vector<RealFFT*>& freed)
{
    while (s.bytes > bytes && !s.idle.empty()) {
        RealFFT* oldest = s.idle.back();
        s.idle.pop_back();
        s.bytes -= bytesOf(*oldest);
        freed.push_back(oldest);
    }
}

} // namespace

PooledFFT::PooledFFT(int length) : fft_(nullptr)
{
    IdleStock& s = stock();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        for (auto it = s.idle.begin(); it != s.idle.end(); ++it) {
            if ((*it)->length() == length) {
                fft_ = *it;
                s.idle.erase(it);
                s.bytes -= bytesOf(*fft_);
                return;
            }
        }
    }
    fft_ = new RealFFT(length);
}

PooledFFT::~PooledFFT()
{
    IdleStock& s = stock();
    std::vector<RealFFT*> freed;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.idle.push_front(fft_);
        s.bytes += bytesOf(*fft_);
        trimLocked(s, kMaxIdleBytes, freed);
    }
    for (RealFFT* f : freed)
        delete f;
}

void PooledFFT::trimIdle(size_t bytes)
{
    IdleStock& s = stock();
    std::vector<RealFFT*> freed;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        trimLocked(s, bytes, freed);
    }
    for (RealFFT* f : freed)
        delete f;
}

void RealFFT::rescale(double* x) const
{
    const double k = 1.0 / n_;
    for (int i = 0; i < n_; ++i)
        x[i] *= k;
}
