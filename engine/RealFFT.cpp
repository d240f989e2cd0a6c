#include "RealFFT.h"

#include <fftw3.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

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
    double* a = static_cast<double*>(fftw_malloc(sizeof(double) * n));
    double* b = static_cast<double*>(fftw_malloc(sizeof(double) * n));
    if (!a || !b) {
        fftw_free(a);
        fftw_free(b);
        throw std::bad_alloc();
    }
    PlanPair plans;
    plans.forward = fftw_plan_r2r_1d(n, a, b, FFTW_R2HC, FFTW_ESTIMATE);
    plans.inverse = fftw_plan_r2r_1d(n, a, b, FFTW_HC2R, FFTW_ESTIMATE);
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

RealFFT::RealFFT(int length) : n_(length), in_(nullptr), out_(nullptr)
{
    if (!isValidLength(length))
        throw std::invalid_argument("RealFFT: length " + std::to_string(length) + " is not a power of two of at least 2");
    const PlanPair plans = plansFor(length);
    forwardPlan_ = plans.forward;
    inversePlan_ = plans.inverse;
    in_ = static_cast<double*>(fftw_malloc(sizeof(double) * n_));
    out_ = static_cast<double*>(fftw_malloc(sizeof(double) * n_));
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

void RealFFT::forward(double* f, const double* x)
{
    std::copy(x, x + n_, in_);
    fftw_execute_r2r(static_cast<fftw_plan>(forwardPlan_), in_, out_);
    // FFTW keeps the imaginary part of bin i at N - i; ours is at N/2 + i,
    // which is the upper half of FFTW's array reversed.
    const int h = n_ / 2;
    std::copy(out_, out_ + h + 1, f);
    std::reverse_copy(out_ + h + 1, out_ + n_, f + h + 1);
}

void RealFFT::inverse(const double* f, double* x)
{
    const int h = n_ / 2;
    std::copy(f, f + h + 1, in_);
    std::reverse_copy(f + h + 1, f + n_, in_ + h + 1);
    // The half-complex to real plan overwrites in_, which is ours to spoil.
    fftw_execute_r2r(static_cast<fftw_plan>(inversePlan_), in_, out_);
    std::copy(out_, out_ + n_, x);
}

void RealFFT::rescale(double* x) const
{
    const double k = 1.0 / n_;
    for (int i = 0; i < n_; ++i)
        x[i] *= k;
}
